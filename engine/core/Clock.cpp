#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(double realDelta) {
    realDelta = std::max(realDelta, 0.0);
    ++mFrameCount;
    mRealTime += realDelta;
    mUnscaledDeltaTime = static_cast<float>(std::min(realDelta, static_cast<double>(kMaxFrameDelta)));
    mDeltaTime = mUnscaledDeltaTime * mTimeScale;
    mGameRemainder += mDeltaTime;
    // A frame that ends within the tolerance of a step boundary ends on it: the rounding of float frame
    // durations (1/60 as a float is 1/60 + 9e-10) is dropped at each boundary instead of piling up over a
    // session. Only at a boundary, so that very slow game time still creeps forward.
    bool crossed = false;
    while (IsReached(mGameRemainder, kFixedStep)) {
        ++mGameSteps;
        mGameRemainder -= kFixedStep;
        crossed = true;
    }
    if (crossed && mGameRemainder < kTimeTolerance) {
        mGameRemainder = 0.0;
    }
    mInFixedStep = false;
}

bool Clock::BeginFixedStep() {
    if (mFixedSteps >= mGameSteps) {
        mInFixedStep = false;
        return false;
    }
    ++mFixedSteps;
    mInFixedStep = true;
    return true;
}

} // namespace engine
