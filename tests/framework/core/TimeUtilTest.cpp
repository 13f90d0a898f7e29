/*
 * Checks the conversion of time points to second and millisecond stamps and to local dates. Most
 * calls pass a fixed time point, so the results are exact; one test reads the real clock and
 * allows some slack. The local-time tests switch the zone of the whole process and put it back
 * afterwards.
 */
#include "framework/core/TimeUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using Corvane::TimeUtil;

namespace {

// The cast is spelled out because the system clock may tick more coarsely than a nanosecond, and
// such a conversion is not implicit.
TimeUtil::TimePoint AtNanoseconds(int64_t nanoseconds) {
    return TimeUtil::TimePoint(
        std::chrono::duration_cast<TimeUtil::TimePoint::duration>(std::chrono::nanoseconds(nanoseconds)));
}

TEST(TimeUtilTest, StampsRoundToTheNearestAndHalvesToEven) {
    struct Case {
        int64_t nanoseconds;
        int32_t seconds;
    };
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2 and -1.5 gives -2, while
    // one nanosecond past 2.5 gives 3.
    const Case cases[] = {
        {1'500'000'000, 2},   {2'500'000'000, 2},
        {500'000'000, 0},     {1'499'999'999, 1},
        {2'500'000'001, 3},   {-1'500'000'000, -2},
        {-2'500'000'000, -2}, {1'700'000'000'400'000'000, 1'700'000'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtil::GetUTCTimeStamp(AtNanoseconds(c.nanoseconds)), c.seconds) << c.nanoseconds;
    }
    EXPECT_EQ(TimeUtil::GetUTCTimeMills(AtNanoseconds(1'000'500'000)), 1000);
    EXPECT_EQ(TimeUtil::GetUTCTimeMills(AtNanoseconds(1'001'500'000)), 1002);
    EXPECT_EQ(TimeUtil::GetUTCTimeMills(AtNanoseconds(1'001'500'001)), 1002);
    EXPECT_EQ(TimeUtil::GetUTCTimeMills(AtNanoseconds(1'700'000'000'123'400'000)), 1'700'000'000'123);
}

TEST(TimeUtilTest, NowReadsTheSystemClock) {
    const auto before =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const int64_t stamp = TimeUtil::GetUTCTimeStamp();
    EXPECT_GE(stamp, before);
    // The start is cut to whole seconds but the stamp is rounded: at 10.7 they are 10 and 11. The
    // second unit of slack covers time passing between the calls.
    EXPECT_LE(stamp, before + 2);
    EXPECT_NEAR(static_cast<double>(TimeUtil::GetUTCTimeMills()), static_cast<double>(stamp) * 1000.0,
                2000.0);
}

// Runs the local-time operations in a time zone three hours east of UTC.
class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) {
            // Copied into a string, as setenv may invalidate the pointer that getenv returned.
            mSavedZone = zone;
        }
        // POSIX zone strings count hours west of UTC as positive, so -3 means three hours east.
        setenv("TZ", "UTC-3", 1);
        // Makes the C library take up the changed variable.
        tzset();
    }
    void TearDown() override {
        if (mSavedZone) {
            setenv("TZ", mSavedZone->c_str(), 1);
        } else {
            // A variable that was unset before has to be removed, since an empty TZ is not the
            // same as none.
            unsetenv("TZ");
        }
        tzset();
    }

    std::optional<std::string> mSavedZone;
};

TEST_F(LocalTimeTest, LocalStampAndDateFollowTheWallClock) {
    // 2024-03-01 22:30:00.5 UTC is 2024-03-02 01:30:00.5 on the local clock.
    const int64_t utcSeconds = 1'709'332'200;
    // The extra half second is a tie, and the even second count below it wins, so the stamp is not
    // raised by one.
    const TimeUtil::TimePoint now = AtNanoseconds(utcSeconds * 1'000'000'000 + 500'000'000);
    EXPECT_EQ(TimeUtil::GetTimeStamp(now), utcSeconds + 3 * 3600);
    EXPECT_EQ(TimeUtil::GetToday(now), "20240302");
    // Three hours earlier the local clock shows 22:30 on 1 March, so the date has not turned yet.
    EXPECT_EQ(TimeUtil::GetToday(AtNanoseconds((utcSeconds - 3 * 3600) * 1'000'000'000)), "20240301");
}

} // namespace
