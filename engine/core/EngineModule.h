#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine {

struct InputEvent;

/// The phases of a frame in which modules take part, in the order the engine runs them. Between them the
/// engine runs the components' own passes:
///   FrameBegin   posted work, then the modules (completions of background work, due answers)
///   Input        once per event of the input stream, before the components' OnInputEvent
///                -- start pass --
///   FixedStep    once per fixed step, after every component's FixedUpdate of that step
///                -- Update, timer pass --
///   AfterUpdate  after Update and the timer pass, before LateUpdate (tweens)
///                -- LateUpdate --
///   Layout       after every LateUpdate (the UI's rectangles settle)
///   Render       the frame is drawn (headless: nothing is drawn)
///   FrameEnd     after deferred destruction and the scene switch, just before the settings store
///                commits the frame's writes
enum class FramePhase : uint8_t { FrameBegin, Input, FixedStep, AfterUpdate, Layout, Render, FrameEnd };

inline constexpr size_t kFramePhaseCount = 7;

/// A set of frame phases.
class FramePhases {
public:
    constexpr FramePhases() = default;
    constexpr FramePhases(std::initializer_list<FramePhase> phases) {
        for (FramePhase phase : phases) {
            mBits |= Bit(phase);
        }
    }
    /// Whether the set holds this phase.
    constexpr bool Has(FramePhase phase) const { return (mBits & Bit(phase)) != 0; }

private:
    static constexpr uint8_t Bit(FramePhase phase) {
        return static_cast<uint8_t>(1u << static_cast<int>(phase));
    }
    uint8_t mBits = 0;
};

/// A service that plugs into the frame (HTTP, UI event system and layout, physics, tweens, renderer,
/// audio, the outside services' stand-ins). A module names the phases it takes part in; the engine calls
/// it there and nowhere else. Inside one phase modules run by rank, lowest first, and modules of equal
/// rank in the order they were added. The phases and the rank are read once, when the module is added.
/// The module must outlive its registration (remove it before destroying it); a module removed during a
/// phase is not called again in it.
class EngineModule {
public:
    /// Ranks of the modules that share a phase. Transport comes first so that the answers that arrived
    /// are delivered before the services built on top of it look at what is due.
    static constexpr int kTransportRank = -100;
    static constexpr int kDefaultRank = 0;

    virtual ~EngineModule() = default;

    /// The phases this module takes part in.
    virtual FramePhases Phases() const = 0;
    /// Its place among the modules of the same phase (lower first).
    virtual int Rank() const { return kDefaultRank; }

    /// FrameBegin: deliver completions of background work on the main thread.
    virtual void OnFrameBegin() {}
    /// Input: one event of the input stream (press, drag, release, layout, repaint).
    virtual void OnInput(const InputEvent& /*event*/) {}
    /// Input: every event of this frame has been delivered (to modules and components).
    virtual void OnInputEnd() {}
    /// FixedStep: `step` is in seconds.
    virtual void OnFixedStep(float /*step*/) {}
    /// AfterUpdate: advance by this frame's game-time and real-time deltas, in seconds.
    virtual void OnAfterUpdate(float /*gameDelta*/, float /*realDelta*/) {}
    /// Layout: settle what depends on the frame's final positions and sizes.
    virtual void OnLayout() {}
    /// Render: draw the frame.
    virtual void OnRender() {}
    /// FrameEnd: the frame's objects are settled; the settings store commits right after.
    virtual void OnFrameEnd() {}
};

} // namespace engine
