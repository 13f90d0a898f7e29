#pragma once

#include "engine/base/Handle.h"
#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"

#include <vector>

namespace engine {

class Engine;
class LayoutController;

/// The UI's layout phase (Engine::Service<LayoutSystem>(), created by the first layout controller): after
/// every LateUpdate it settles the active layout controllers in tree order, children before their
/// parents, so that a layout group measures children that have settled and a scroll view clamps content
/// whose size has settled. Siblings go in child order, the active scene's roots before the persistent
/// ones, and controllers on one object in component order; creation order plays no part.
class LayoutSystem : public EngineService, public EngineModule {
public:
    explicit LayoutSystem(Engine& engine);

    FramePhases Phases() const override { return {FramePhase::Layout}; }
    void OnLayout() override;

    /// Controllers announce themselves while active and enabled.
    void Add(LayoutController& controller);
    void Remove(LayoutController& controller);

private:
    Engine& mEngine;
    std::vector<Handle<LayoutController>> mControllers;
};

} // namespace engine
