/*
 * Loads small wheel tables from text and checks which green rate comes back for a number of drops
 * and a dollar amount. The path runs from DownData::Parse through SetWheelTable and InitData to
 * CheckDollarRate, and the lookups need that order. Damaged cells and a table that was never set
 * are judged by the returned rate and by the captured log.
 */
#include "game/state/WheelData.h"

#include "game/state/DownData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Region 0 up to 100 drops: bands up to 1000 and 5000 cents (green 60, 10); region 1 up to 500 drops: bands
// up to 2000 and 8000 (green 30, 5).
const char* const kWheelTable = "id,dollarRegionCount,dropBallCount,regionCount,dollarScale0,dollarScale1,"
                                "greenRate0,greenRate1\n"
                                "0,2,100,2,1000,5000,60,10\n"
                                "1,,500,,2000,8000,30,5\n";

TEST(WheelDataTest, CheckDollarRatePicksTheRegionByDropsAndTheBandByDollars) {
    DownData table;
    table.dataName = "wheel";
    table.Parse(kWheelTable);
    WheelData wheel;
    wheel.SetWheelTable(&table);
    testsupport::LogCapture log;
    wheel.InitData();
    wheel.InitData();
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(wheel.dropBallCount, (std::vector<int>{100, 500})) << "a second InitData changes nothing";
    EXPECT_EQ(wheel.regionCount, 2);

    struct Case {
        int dropBall;
        int dollar;
        int percent;
    };
    const Case cases[] = {
        {600, 800, 60},  // beyond every region: region 0
        {600, 3000, 10}, // second band
        {600, 6000, 0},  // beyond every band
        {100, 1000, 60}, // bounds are inclusive
        {101, 1000, 30}, // region 1
        {500, 8000, 5},  {500, 8001, 0},
    };
    // For {101, 1000}, 101 is past the bound 100, so region 1 applies; 1000 is within its first
    // band of 2000, which gives 30.
    for (const Case& c : cases) {
        EXPECT_EQ(wheel.CheckDollarRate(c.dropBall, c.dollar), c.percent)
            << c.dropBall << " drops, " << c.dollar;
    }
    // Of the cases, {600, 800} alone has 600 drops and a rate of 60, so one such line is expected.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "美币概率:60---dropBall:600"), 1);
}

TEST(WheelDataTest, BadCellsAreLoggedAndNeverSelected) {
    DownData table;
    table.dataName = "wheel";
    table.Parse(
        "id,dollarRegionCount,dropBallCount,regionCount,dollarScale0,dollarScale1,greenRate0,greenRate1\n"
        "0,2,many,9,1000,5000,sixty,10\n"
        "1,,500,,2000,,30,5\n");
    WheelData wheel;
    wheel.SetWheelTable(&table);
    testsupport::LogCapture log;
    wheel.InitData();

    // An unreadable bound is kept as -1, so the regions keep their row indices.
    EXPECT_EQ(wheel.dropBallCount, (std::vector<int>{-1, 500}));
    EXPECT_EQ(wheel.regionCount, 8) << "cut to the header's cells";
    // 50 drops fall through to region 1, whose bound is 500, and 800 is within 2000.
    EXPECT_EQ(wheel.CheckDollarRate(50, 800), 30) << "the unreadable region 0 bound is skipped";
    // 600 is past the bound 500, so region 0 is the fallback even though its own bound is
    // unreadable; 800 picks its first band.
    EXPECT_EQ(wheel.CheckDollarRate(600, 800), 0) << "region 0: unreadable green rate";
    EXPECT_EQ(wheel.CheckDollarRate(300, 4000), 0) << "region 1: unreadable second band";
    EXPECT_TRUE(log.Contains("table \"wheel\" row 0 column \"dropBallCount\": \"many\" is not an integer"));
    EXPECT_TRUE(
        log.Contains("table \"wheel\" row 0 column \"greenRate0\": \"sixty\" is not an integer; using 0"));
    EXPECT_TRUE(log.Contains("table \"wheel\" column \"regionCount\": count 9 does not fit the table"));

    // This one gets no table, so InitData logs that and lookups give 0.
    WheelData unloaded;
    unloaded.InitData();
    EXPECT_EQ(unloaded.CheckDollarRate(10, 10), 0);
    EXPECT_TRUE(log.Contains("the \"wheel\" table is not loaded"));
}

} // namespace
