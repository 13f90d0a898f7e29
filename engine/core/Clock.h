#pragma once

#include <cstdint>

namespace engine {

/// The engine's clocks. Game time is scaled by the time scale and stands still at 0; real time is
/// unscaled. Inside a fixed step, GameTime() and DeltaTime() read the fixed clock, as physics code
/// expects. All times are in seconds.
///
/// Game time is kept as a count of whole fixed steps plus the time since the last of them, so that a whole
/// number of steps is an exact time however long the game runs: timers and physics agree on it, and a
/// deadline a whole number of steps away is met on its step, not one step late.
class Clock {
public:
    static constexpr double kFixedStep = 0.02;
    /// The longest frame the game clock follows; longer frames are cut to this.
    static constexpr float kMaxFrameDelta = 0.333f;
    /// How far short of a deadline a clock may read and still have reached it. Frame durations and gaps
    /// arrive as floats, whose rounding is far below this and far below a fixed step.
    static constexpr double kTimeTolerance = 1e-6;

    double GameTime() const { return mInFixedStep ? FixedTime() : StepsToTime(mGameSteps) + mGameRemainder; }
    double FixedTime() const { return StepsToTime(mFixedSteps); }
    double RealTime() const { return mRealTime; }
    float DeltaTime() const { return mInFixedStep ? static_cast<float>(kFixedStep) : mDeltaTime; }
    float UnscaledDeltaTime() const { return mUnscaledDeltaTime; }
    int64_t FrameCount() const { return mFrameCount; }
    float TimeScale() const { return mTimeScale; }
    /// Negative scales are treated as 0.
    void SetTimeScale(float scale) { mTimeScale = scale < 0.0f ? 0.0f : scale; }
    bool InFixedStep() const { return mInFixedStep; }

    /// Whether a clock reading `now` has reached `deadline` (both in seconds), within kTimeTolerance.
    static bool IsReached(double now, double deadline) { return now + kTimeTolerance >= deadline; }

    /// Starts a frame that took `realDelta` seconds of real time.
    void BeginFrame(double realDelta);
    /// Enters the next fixed step if game time has moved far enough; false when this frame has none left.
    bool BeginFixedStep();
    /// Leaves the fixed phase of the frame.
    void EndFixedSteps() { mInFixedStep = false; }

private:
    static double StepsToTime(int64_t steps) { return static_cast<double>(steps) * kFixedStep; }

    int64_t mGameSteps = 0;      // whole fixed steps of game time
    double mGameRemainder = 0.0; // game time past the last whole step, in [0, kFixedStep)
    int64_t mFixedSteps = 0;     // fixed steps run so far
    double mRealTime = 0.0;
    float mDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    float mTimeScale = 1.0f;
    int64_t mFrameCount = 0;
    bool mInFixedStep = false;
};

} // namespace engine
