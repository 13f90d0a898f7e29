#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Corvane {

/// Time stamps and dates from the system clock. Stamps are rounded to the nearest unit, a half to the
/// even neighbour. Second stamps are 32-bit, as the stored and reported formats expect (they run out in
/// January 2038).
class TimeUtil {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Seconds from 1970-01-01 00:00 UTC to now.
    static int32_t GetUTCTimeStamp() { return GetUTCTimeStamp(std::chrono::system_clock::now()); }
    static int32_t GetUTCTimeStamp(TimePoint pNow);
    /// Milliseconds from 1970-01-01 00:00 UTC to now.
    static int64_t GetUTCTimeMills() { return GetUTCTimeMills(std::chrono::system_clock::now()); }
    static int64_t GetUTCTimeMills(TimePoint pNow);
    /// Seconds from 1970-01-01 00:00 to the local wall clock's now, read as if the local time were UTC.
    static int32_t GetTimeStamp() { return GetTimeStamp(std::chrono::system_clock::now()); }
    static int32_t GetTimeStamp(TimePoint pNow);
    /// Today's local date as "yyyyMMdd".
    static std::string GetToday() { return GetToday(std::chrono::system_clock::now()); }
    static std::string GetToday(TimePoint pNow);
};

} // namespace Corvane
