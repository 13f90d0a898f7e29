#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;
class SceneObject;
class TweenNode;

/// The engine's tween service (engine.Service<TweenRunner>()): owns every tween that runs by itself and
/// advances them in the frame's after-update phase, in creation order, on game time or, when a tween asks, on
/// unscaled real time. A tween advances from the first such phase after its creation (the same frame's,
/// when it is created before that phase). A tween bound to a destroyed object is dropped silently.
class TweenRunner : public EngineService, public EngineModule {
public:
    explicit TweenRunner(Engine& engine);

    /// Takes a new tween; it runs after those already running.
    void Add(std::shared_ptr<TweenNode> node);
    /// Kills every running tween bound to `object`, sequences that animate it included; with `complete`
    /// each first jumps to its end and calls OnComplete. Returns how many were killed.
    int KillAll(const SceneObject& object, bool complete);
    /// Number of tweens that run by themselves and have not ended yet.
    size_t ActiveCount() const;

    FramePhases Phases() const override { return {FramePhase::AfterUpdate}; }
    /// Advances every running tween by its clock's delta (seconds).
    void OnAfterUpdate(float gameDelta, float realDelta) override;

private:
    std::vector<std::shared_ptr<TweenNode>> mNodes; // creation order
};

} // namespace engine
