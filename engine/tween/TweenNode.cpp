/*
 * Keeps a tween's clock and turns it into loop progress. Step() adds a frame's delta, Goto() takes
 * off the delay and calls Startup() once, and Render() finds the loop and hands its progress to
 * Apply(). CompleteNow() takes the same path with the clock set to the end. mBusy marks the time
 * spent inside Goto(), when getters, setters and nested call-backs may call back into the node.
 */
#include "engine/tween/TweenNode.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

namespace {
// Frame deltas are floats; their sum can fall a hair short of a duration that they should reach exactly
// (50 frames of 0.02 s add up to 0.99999998 s).
constexpr double kEndTolerance = 1e-6;

/// Index of the loop that `elapsed` falls in; a loop's end instant belongs to that loop.
int64_t LoopAt(double elapsed, double duration, int loops) {
    // The duration must be above 0, which both callers check. With a duration of 2, elapsed 4
    // gives ceil(2) - 1 = 1, the end of the second loop, while 4.1 gives 2; elapsed 0 gives -1,
    // raised to 0.
    int64_t loop = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(elapsed / duration)) - 1);
    if (loops > 0) {
        loop = std::min<int64_t>(loop, loops - 1);
    }
    return loop;
}
} // namespace

void TweenMisuse(std::string_view message) {
    // Logged first because the assert stops a debug build; with asserts off, callers go on and
    // must return or fall back themselves.
    Log::Error("tween: " + std::string(message));
    assert(false && "tween interface misused");
}

double TweenNode::Span() const {
    if (mSettings.loops < 0) {
        // Endless loops of nothing would never end a step; they count as one.
        return mSettings.duration > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return mSettings.duration * mSettings.loops;
}

TweenNode& TweenNode::Root() {
    TweenNode* node = this;
    while (node->mParent != nullptr) {
        node = node->mParent;
    }
    return *node;
}

void TweenNode::Bind(SceneObject& object) {
    mTarget = &object;
    mBound = true;
}

bool TweenNode::TargetsAlive() const {
    // mBound tells a node that was never bound, which counts as alive, from one whose object is
    // gone.
    return !mBound || mTarget;
}

bool TweenNode::Targets(const SceneObject& object) const {
    return mBound && mTarget.Get() == &object;
}

void TweenNode::Goto(double local) {
    if (!mStarted) {
        if (local < mSettings.delay) {
            return;
        }
        mStarted = true;
        Startup();
    }
    const double span = Span();
    // Once started, a time before the delay shows the start state, so a timeline running backwards
    // puts the value back.
    double elapsed = std::clamp(local - mSettings.delay, 0.0, span);
    if (span - elapsed < kEndTolerance) {
        elapsed = span;
    }
    Render(elapsed);
}

bool TweenNode::Step(double delta) {
    mTime += delta;
    const double end = TotalLength();
    mBusy = true;
    const bool done = mTime >= end - kEndTolerance;
    if (done) {
        // Landing exactly on the end makes the last Render() show the final values, not those of a
        // frame just past or short of it.
        mTime = end;
    }
    Goto(mTime);
    mBusy = false;
    if (done) {
        mCompleted = true;
    }
    return done;
}

void TweenNode::CompleteNow() {
    if (!IsLive()) {
        return;
    }
    if (mBusy) {
        TweenMisuse("a tween cannot be completed from a call-back it runs; it is only killed");
        Kill();
        return;
    }
    if (!TargetsAlive()) {
        Kill();
        return;
    }
    double end = TotalLength();
    if (mSettings.loops < 0) {
        const double elapsed = std::max(0.0, mTime - mSettings.delay);
        const double d = mSettings.duration;
        // Ends the loop in progress: with delay 0.5, duration 2 and mTime 5.5, elapsed is 5,
        // LoopAt() gives 2 and the end is 0.5 + 3 * 2 = 6.5.
        end = mSettings.delay + (d > 0.0 ? static_cast<double>(LoopAt(elapsed, d, -1) + 1) * d : 0.0);
    }
    mTime = end;
    mBusy = true;
    Goto(end);
    mBusy = false;
    // Set before the completion call, so handles already read as inactive inside it.
    mCompleted = true;
    RunOnComplete();
}

void TweenNode::RunOnComplete() {
    if (mSettings.onComplete) {
        // Moved out first, so the call runs at most once and what it captured is freed when it
        // returns.
        std::function<void()> fn = std::move(mSettings.onComplete);
        mSettings.onComplete = nullptr;
        fn();
    }
}

void PropertyTween::Render(double elapsed) {
    const double d = Config().duration;
    // Without a duration the last loop's end is shown at once; two Yoyo loops give loop 1, which
    // is odd, so t turns to 0 and the start values remain.
    int64_t loop = Config().loops > 0 ? Config().loops - 1 : 0;
    float t = 1.0f;
    if (d > 0.0) {
        loop = LoopAt(elapsed, d, Config().loops);
        t = static_cast<float>(std::clamp((elapsed - static_cast<double>(loop) * d) / d, 0.0, 1.0));
    }
    if (Config().loopType == LoopType::Yoyo && loop % 2 == 1) {
        t = 1.0f - t;
    }
    Apply(Config().loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f, t);
}

} // namespace engine
