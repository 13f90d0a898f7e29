/*
 * Turns system clock readings into stamps, worked out in integer nanoseconds and rounded once at
 * the end, or into a local date string.
 */
#include "framework/core/TimeUtil.h"

#include <ctime>

namespace Corvane {
namespace {

using Nanoseconds = std::chrono::nanoseconds;

// Nearest multiple of `unit` nanoseconds, a half going to the even multiple.
int64_t RoundHalfToEven(int64_t nanoseconds, int64_t unit) {
    int64_t quotient = nanoseconds / unit;
    int64_t remainder = nanoseconds % unit;
    // Division truncates toward zero, so negative times are moved to the floor first: -1.5 s gives
    // quotient -1 and remainder -0.5 s, turned into -2 and 0.5 s, and the tie stays at the even
    // -2.
    if (remainder < 0) {
        remainder += unit;
        --quotient;
    }
    if (2 * remainder > unit || (2 * remainder == unit && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

int64_t SinceEpoch(TimeUtil::TimePoint now) {
    return std::chrono::duration_cast<Nanoseconds>(now.time_since_epoch()).count();
}

std::tm LocalTime(TimeUtil::TimePoint now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

} // namespace

int32_t TimeUtil::GetUTCTimeStamp(TimePoint pNow) {
    return static_cast<int32_t>(RoundHalfToEven(SinceEpoch(pNow), 1'000'000'000));
}

int64_t TimeUtil::GetUTCTimeMills(TimePoint pNow) {
    return RoundHalfToEven(SinceEpoch(pNow), 1'000'000);
}

int32_t TimeUtil::GetTimeStamp(TimePoint pNow) {
    // tm_gmtoff is seconds east of UTC with daylight saving included, so UTC+2 adds 7200 s before
    // the rounding.
    const int64_t offset = static_cast<int64_t>(LocalTime(pNow).tm_gmtoff) * 1'000'000'000;
    return static_cast<int32_t>(RoundHalfToEven(SinceEpoch(pNow) + offset, 1'000'000'000));
}

std::string TimeUtil::GetToday(TimePoint pNow) {
    const std::tm local = LocalTime(pNow);
    char text[16];
    std::strftime(text, sizeof(text), "%Y%m%d", &local);
    return text;
}

} // namespace Corvane
