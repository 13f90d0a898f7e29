#pragma once

namespace engine {

/// Base of a per-engine service (physics world, tween runner, UI event system, audio mixer). An engine
/// creates each service type once, on first use through Engine::Service<T>(), by constructing T(Engine&);
/// a service that is also an EngineModule joins the phases it names at creation. Services are destroyed
/// with the engine, after every scene object, in reverse order of creation.
class EngineService {
public:
    virtual ~EngineService() = default;
};

} // namespace engine
