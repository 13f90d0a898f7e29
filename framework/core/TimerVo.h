#pragma once

#include "framework/core/TimerData.h"

#include <cstdint>

namespace Corvane {

/// The handle of one scheduled timer. Handles are pooled and handed out again once their timer has ended,
/// so keep one only while its timer runs; UTimer's operations ignore a handle whose timer has ended.
class TimerVo {
public:
    TimerData data;

private:
    friend class UTimer;
    // Changes at every creation, so that a pass can tell a recycled handle from the timer it collected.
    uint64_t mSerial = 0;
};

} // namespace Corvane
