#pragma once

#include "framework/core/ActionDo.h"
#include "framework/core/TimerType.h"

#include <cstdint>

namespace Corvane {

/// The state of one scheduled timer.
struct TimerData {
    /// Frames counted since the last call (frame timers).
    int64_t frame = 0;
    /// Clock reading of the last call or of the start, in seconds (second timers). A double, as the clock
    /// is: a float of an hour's game time is a quarter of a millisecond coarse, enough to miss a step.
    double second = 0.0;
    /// Frames or seconds between calls.
    float gap = 1.0f;
    /// Calls left; negative repeats for ever, 0 ends the timer.
    int count = 0;
    /// Frame timers: frames still to wait. Second timers: the clock reading before which nothing is called.
    double delay = 0.0;
    TimerType type = TimerType::GameFrame;
    /// The function to call; may be empty.
    ActionDo::EventCallback<> callback;
    /// Due in the current pass.
    bool isNeedCall = false;
    /// Idle in the pool, not in use.
    bool isDispose = false;
    bool isPause = false;
};

} // namespace Corvane
