#pragma once

namespace engine {

struct InputEvent;

/// A service that plugs into the frame (HTTP, UI event system, physics, tweens, renderer, audio). The
/// engine calls each registered module at its phase, in registration order; the module must outlive its
/// registration (remove it before destroying it).
class EngineModule {
public:
    virtual ~EngineModule() = default;

    /// Phase 1: deliver completions of background work (HTTP answers) on the main thread.
    virtual void OnFrameBegin() {}
    /// Phase 2: one event of the input stream (press, drag, release, layout, repaint).
    virtual void OnInput(const InputEvent& /*event*/) {}
    /// Phase 4: runs after every component's FixedUpdate of this step; `step` is in seconds.
    virtual void OnFixedStep(float /*step*/) {}
    /// Phase 7: advance by this frame's game-time and real-time deltas, in seconds.
    virtual void OnTweenStep(float /*gameDelta*/, float /*realDelta*/) {}
    /// Phase 9: draw the frame (no module draws headless).
    virtual void OnRender() {}
};

} // namespace engine
