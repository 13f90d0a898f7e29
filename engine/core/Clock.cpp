#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(float realDelta) {
    realDelta = std::max(realDelta, 0.0f);
    ++mFrameCount;
    mRealTime += realDelta;
    mUnscaledDeltaTime = std::min(realDelta, kMaxFrameDelta);
    mDeltaTime = mUnscaledDeltaTime * mTimeScale;
    mGameTime += mDeltaTime;
    mInFixedStep = false;
}

bool Clock::BeginFixedStep() {
    // A small tolerance keeps float drift from dropping a step that is due to the microsecond.
    if (mFixedTime + kFixedStep > mGameTime + 1e-7) {
        mInFixedStep = false;
        return false;
    }
    mFixedTime += kFixedStep;
    mInFixedStep = true;
    return true;
}

} // namespace engine
