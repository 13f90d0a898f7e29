#pragma once

#include <cstdint>

namespace engine {

/// The engine's clocks. Game time is scaled by the time scale and stands still at 0; real time is
/// unscaled. Inside a fixed step, GameTime() and DeltaTime() read the fixed clock, as physics code
/// expects. All times are in seconds.
class Clock {
public:
    static constexpr float kFixedStep = 0.02f;
    /// The longest frame the game clock follows; longer frames are cut to this.
    static constexpr float kMaxFrameDelta = 0.333f;

    double GameTime() const { return mInFixedStep ? mFixedTime : mGameTime; }
    double FixedTime() const { return mFixedTime; }
    double RealTime() const { return mRealTime; }
    float DeltaTime() const { return mInFixedStep ? kFixedStep : mDeltaTime; }
    float UnscaledDeltaTime() const { return mUnscaledDeltaTime; }
    int64_t FrameCount() const { return mFrameCount; }
    float TimeScale() const { return mTimeScale; }
    /// Negative scales are treated as 0.
    void SetTimeScale(float scale) { mTimeScale = scale < 0.0f ? 0.0f : scale; }
    bool InFixedStep() const { return mInFixedStep; }

    /// Starts a frame that took `realDelta` seconds of real time.
    void BeginFrame(float realDelta);
    /// Enters the next fixed step if game time has moved far enough; false when this frame has none left.
    bool BeginFixedStep();
    /// Leaves the fixed phase of the frame.
    void EndFixedSteps() { mInFixedStep = false; }

private:
    double mGameTime = 0.0;
    double mFixedTime = 0.0;
    double mRealTime = 0.0;
    float mDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    float mTimeScale = 1.0f;
    int64_t mFrameCount = 0;
    bool mInFixedStep = false;
};

} // namespace engine
