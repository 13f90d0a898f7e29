// The progress store against a real SQLite settings file in a temporary data directory, with a fixed clock.
#include "game/state/GameSaveData.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/store/SettingsStore.h"
#include "framework/core/TimeUtil.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/ZodiacData.h"
#include "game/table/BigBall.h"
#include "game/table/EventConst.h"
#include "game/table/SmallBall.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// A local noon, well clear of midnight whatever the time zone's offset does to the date.
TimePoint LocalNoon(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0, so 14 March 2026 becomes tm_year 126,
    // tm_mon 2, tm_mday 14. The braces zero the remaining fields, which is why minutes and seconds
    // need no line of their own.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // A negative value makes mktime work out for itself whether summer time applies. The zero left
    // by the braces would claim standard time, and on a summer date the result could land an hour
    // away from noon.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Turns the text from GetToday into the int form that GameData::lastLoginDate and the
// "lastLoginDate" key hold, so tests can compare the two directly. std::stoi throws if the text
// does not start with a number.
int DateOf(TimePoint when) {
    return std::stoi(Corvane::TimeUtil::GetToday(when));
}

/// Puts back every static field of the game state that the progress store reads or writes.
struct SavedStateGuard {
    // Runs when the fixture object is destroyed, after TearDown, and copies the members below back
    // into the statics. A static that a test starts to change needs two additions: a member that
    // captures it and a line here that restores it.
    ~SavedStateGuard() {
        GameData::DollarAmount = dollars;
        GameData::GCAmount = gc;
        GameData::LotteryAmount = lottery;
        GameData::SurlusNormalBall = balls;
        GameData::firstIntoGame = firstIntoGame;
        GameData::curUTCTimeStamp = stamp;
        GameData::lastLoginDate = lastLoginDate;
        GameData::surplusAddBallCount = surplusAddBallCount;
        GameData::totalSlotsCount = totalSlotsCount;
        GameData::dropNormalBallCount = dropNormalBallCount;
        GameData::curMarqueeCount = curMarqueeCount;
        GameData::offlineAddBall = offlineAddBall;
        GameData::offlineTime = offlineTime;
        GameData::wheelTotalwinTotalCount = wheelWins;
        GameData::partytimeStartTotalCount = partyTimes;
        GameData::smallBallList = smallBalls;
        GameData::bigBallList = bigBalls;
        GameData::smallBallString = smallBallString;
        GameData::bigBallString = bigBallString;
        GameData::zodiacCollectList = zodiacCollectList;
        GameData::zodiacCollectAwardList = zodiacCollectAwardList;
        GameData::zodiacCollectDictionary = zodiacCollectDictionary;
        GameData::zodiacCollectAwardDictionary = zodiacCollectAwardDictionary;
        GameData::zodiacBallCount = zodiacBallCount;
        ZodiacData::Instance().zodaicPointDictionary = zodiacPoints;
    }

    // The default member initializers take their copies while the guard is being constructed, so
    // the guard must exist before anything changes the game state. The members are const, so a
    // test cannot alter the saved values by accident.
    const int dollars = GameData::DollarAmount;
    const int gc = GameData::GCAmount;
    const int lottery = GameData::LotteryAmount;
    const int balls = GameData::SurlusNormalBall;
    const int firstIntoGame = GameData::firstIntoGame;
    const int stamp = GameData::curUTCTimeStamp;
    const int lastLoginDate = GameData::lastLoginDate;
    const int surplusAddBallCount = GameData::surplusAddBallCount;
    const int totalSlotsCount = GameData::totalSlotsCount;
    const int dropNormalBallCount = GameData::dropNormalBallCount;
    const float curMarqueeCount = GameData::curMarqueeCount;
    const int offlineAddBall = GameData::offlineAddBall;
    const std::string offlineTime = GameData::offlineTime;
    const int wheelWins = GameData::wheelTotalwinTotalCount;
    const int partyTimes = GameData::partytimeStartTotalCount;
    const std::vector<engine::Handle<SmallBall>> smallBalls = GameData::smallBallList;
    const std::vector<engine::Handle<BigBall>> bigBalls = GameData::bigBallList;
    const std::string smallBallString = GameData::smallBallString;
    const std::string bigBallString = GameData::bigBallString;
    const std::vector<int> zodiacCollectList = GameData::zodiacCollectList;
    const std::vector<int> zodiacCollectAwardList = GameData::zodiacCollectAwardList;
    const std::map<std::string, int> zodiacCollectDictionary = GameData::zodiacCollectDictionary;
    const std::map<std::string, int> zodiacCollectAwardDictionary = GameData::zodiacCollectAwardDictionary;
    const int zodiacBallCount = GameData::zodiacBallCount;
    // Unlike the GameData statics, this map belongs to the ZodiacData instance, so the initializer
    // goes through Instance(). The zodiac tests clear and refill it to set the targets per sign.
    const std::map<std::string, int> zodiacPoints = ZodiacData::Instance().zodaicPointDictionary;
};

// GoogleTest builds a new fixture object for each test, so the directory, engine, clock value and
// list of reported names start fresh. GameSaveData::Instance() and the GameData statics are shared
// by the whole process and need the explicit resetting done by TearDown and mGuard.
class GameSaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngine();
        // The lambda reads mNow at the moment of the call, so a test moves time for the progress
        // store just by assigning mNow. It captures this fixture, which the shared GameSaveData
        // instance outlives; TearDown therefore has to replace it.
        GameSaveData::Instance().SetClock([this] { return mNow; });
        Corvane::Share::StatisticSpeaker::Clear();
        Corvane::CorvaneSDK::RegisterLooker(mLooker);
    }

    // Undoes SetUp while the fixture's members still exist. The looker and the clock both hold a
    // pointer to this object, so leaving either one registered would let the next test call into a
    // destroyed fixture. The engine goes last, after the hooks are detached.
    void TearDown() override {
        Corvane::CorvaneSDK::RemoveLooker(mLooker);
        Corvane::Share::StatisticSpeaker::Clear();
        GameSaveData::Instance().SetClock({});
        mEngine.reset();
    }

    // Serves as first start and as restart: mDir stays the same, so a second call gives a new
    // engine on the settings the previous one left behind. GameData statics are not touched, so a
    // test of a restart must set the fields it cares about itself.
    void StartEngine() {
        // The old engine has to end before the new one is built on the same directory. The
        // assignment below alone would construct the second engine while the first was still
        // running.
        mEngine.reset();
        engine::EngineOptions options;
        options.dataDir = mDir.Str();
        mEngine = std::make_unique<engine::Engine>(options);
    }

    // The reference belongs to the current engine. Fetch it anew after StartEngine, and do not
    // call this after ReopenFromDisk, which leaves mEngine null.
    engine::SettingsStore& Store() { return mEngine->Settings(); }

    /// Ends the engine, which commits the store, and opens the file on its own: what a next start reads.
    std::unique_ptr<engine::SettingsStore> ReopenFromDisk() {
        mEngine.reset();
        return engine::SettingsStore::Open(mDir.File("settings.db"));
    }

    // Follows mNow, so an expectation must be evaluated before the test moves the clock again.
    int32_t Stamp() const { return Corvane::TimeUtil::GetUTCTimeStamp(mNow); }

    // Declared first on purpose of order: members are built from top to bottom and destroyed in
    // reverse. The state is therefore captured before the engine exists and put back after the
    // engine and the directory are gone.
    SavedStateGuard mGuard;
    testsupport::TempDir mDir;
    std::unique_ptr<engine::Engine> mEngine;
    TimePoint mNow = LocalNoon(2026, 3, 14);
    // Names arrive in the order they are reported, and the milestone tests compare the complete
    // list, so an extra, missing or swapped report fails them.
    std::vector<std::string> mReported;
    // Kept as a member because SetUp and TearDown must hand the same looker to RegisterLooker and
    // RemoveLooker.
    Corvane::CorvaneSDK::Looker mLooker = [this](std::string name) { mReported.push_back(std::move(name)); };
};

// ---- Periodic save and the day change -------------------------------------------------------------------

TEST_F(GameSaveDataTest, SaveWritesBalancesTimeStampAndFirstEntryToTheFile) {
    GameData::DollarAmount = 1999;
    GameData::GCAmount = 250;
    GameData::LotteryAmount = 7000;
    GameData::firstIntoGame = 1;
    // With today's date already in place SaveData sees no day change. Without this line it would
    // reset and store the daily counts, and the HasKey checks at the end would fail.
    GameData::lastLoginDate = DateOf(mNow);
    GameSaveData::Instance().SaveData();
    EXPECT_EQ(GameData::curUTCTimeStamp, Stamp());

    // Once stored as 1, "firstIntoGame" is never written back to 0.
    GameData::firstIntoGame = 0;
    GameSaveData::Instance().SaveData();

    std::unique_ptr<engine::SettingsStore> disk = ReopenFromDisk();
    // ASSERT rather than EXPECT, because the lines after it dereference the pointer.
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->GetInt("DollarAmount"), 1999);
    EXPECT_EQ(disk->GetInt("GCAmount"), 250);
    EXPECT_EQ(disk->GetInt("LotteryAmount"), 7000);
    EXPECT_EQ(disk->GetInt("curUTCTimeStamp"), Stamp());
    EXPECT_EQ(disk->GetInt("firstIntoGame"), 1);
    // The same day: the daily counts are not touched.
    EXPECT_FALSE(disk->HasKey("lastLoginDate"));
    // HasKey tells an absent key from a stored 0, which GetInt without a default would report
    // alike.
    EXPECT_FALSE(disk->HasKey("totalSlotsCount"));
}

// Each case sets up an old date with used-up counts, saves once to see the reset, then saves again
// two hours later to see that the reset does not repeat. The last block repeats the reset by
// moving the clock instead of the stored date.
TEST_F(GameSaveDataTest, DayChangeResetsTheDailyCountsOnce) {
    // A fresh install (date 0) takes the day change at its first save, as does passing midnight.
    struct Case {
        const char* name;
        int lastDate;
    };
    for (const Case& c : {Case{"fresh install", 0}, Case{"yesterday", DateOf(LocalNoon(2026, 3, 13))}}) {
        SCOPED_TRACE(c.name);
        GameData::lastLoginDate = c.lastDate;
        GameData::surplusAddBallCount = 2;
        GameData::totalSlotsCount = 17;
        GameSaveData::Instance().SaveData();
        EXPECT_EQ(GameData::lastLoginDate, DateOf(mNow));
        EXPECT_EQ(GameData::surplusAddBallCount, GameConstData::SurplusAddBallCount);
        EXPECT_EQ(GameData::totalSlotsCount, 0);
        EXPECT_EQ(Store().GetInt("lastLoginDate"), DateOf(mNow));
        EXPECT_EQ(Store().GetInt("surplusAddBallCount"), GameConstData::SurplusAddBallCount);
        EXPECT_EQ(Store().GetInt("totalSlotsCount"), 0);

        // Later saves of the same day leave the day's progress alone.
        GameData::surplusAddBallCount = 5;
        GameData::totalSlotsCount = 3;
        // Noon becomes 14:00, which is still the same date, so only the time stamp may change with
        // this save.
        mNow += std::chrono::hours(2);
        GameSaveData::Instance().SaveData();
        EXPECT_EQ(GameData::surplusAddBallCount, 5);
        EXPECT_EQ(GameData::totalSlotsCount, 3);
        // Puts the clock back so that the next case starts from noon again.
        mNow -= std::chrono::hours(2);
    }

    // Crossing into the next day while playing resets at the next save.
    mNow = LocalNoon(2026, 3, 15);
    // The loop leaves lastLoginDate at 14 March with 5 free balls and 3 slot spins, so this save
    // has both an older date and non-reset counts to work on.
    GameSaveData::Instance().SaveData();
    EXPECT_EQ(GameData::lastLoginDate, DateOf(mNow));
    EXPECT_EQ(GameData::surplusAddBallCount, GameConstData::SurplusAddBallCount);
    EXPECT_EQ(GameData::totalSlotsCount, 0);
}

// Starting from 1, the first use returns the remaining 0 and the second finds nothing left and
// returns 0 again instead of -1.
TEST_F(GameSaveDataTest, FreeBallUsesNeverStoreBelowZero) {
    GameData::surplusAddBallCount = 1;
    EXPECT_EQ(GameSaveData::Instance().UseSurplusAddBall(), 0);
    EXPECT_EQ(GameSaveData::Instance().UseSurplusAddBall(), 0);
    EXPECT_EQ(GameData::surplusAddBallCount, 0);
    // The default of -99 separates a stored 0 from a key that was never written.
    EXPECT_EQ(ReopenFromDisk()->GetInt("surplusAddBallCount", -99), 0);
}

// ---- Restore at start -------------------------------------------------------------------------------------

TEST_F(GameSaveDataTest, BalancesRestoreFromTheStoreAndMissingKeysReadAsZero) {
    Store().SetInt("DollarAmount", 12345);
    Store().SetInt("LotteryAmount", 40);
    // The fields begin with non-zero values so that a restore is visible in each of them.
    // "GCAmount" is not in the store, and its field still goes from 2 to 0: a missing key
    // overwrites the field rather than leaving it alone.
    GameData::DollarAmount = 1;
    GameData::GCAmount = 2;
    GameData::LotteryAmount = 3;
    GameSaveData::Instance().ReadGameSoreData();
    EXPECT_EQ(GameData::DollarAmount, 12345);
    EXPECT_EQ(GameData::GCAmount, 0);
    EXPECT_EQ(GameData::LotteryAmount, 40);
}

TEST_F(GameSaveDataTest, StoredBalancesAndCountersOutsideTheirRangeReadAsTheNearerEndWithALogLine) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        int read;
        const char* said; // in the log line, or "" for none
    };
    // One table serves three balances, which works only while their caps are equal. The row with
    // exactly kMaxDollarAmount expects no log line for any key, so no other cap may be lower; the
    // row one above it expects a line and the dollar cap as result, so none may be higher.
    const Case cases[] = {
        {0, 0, ""},
        {12345, 12345, ""},
        {GameSaveData::kMaxDollarAmount, GameSaveData::kMaxDollarAmount, ""},
        {-1, 0, "below 0"},
        {std::numeric_limits<int>::min(), 0, "below 0"},
        {GameSaveData::kMaxDollarAmount + 1, GameSaveData::kMaxDollarAmount, "above its cap"},
        {kMax, GameSaveData::kMaxDollarAmount, "above its cap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new capture per case keeps the lines of an earlier stored value out of this case's
        // checks.
        testsupport::LogCapture log;
        Store().SetInt("DollarAmount", c.stored);
        Store().SetInt("GCAmount", c.stored);
        Store().SetInt("LotteryAmount", c.stored);
        GameSaveData::Instance().ReadGameSoreData();
        EXPECT_EQ(GameData::DollarAmount, std::min(c.read, GameSaveData::kMaxDollarAmount));
        EXPECT_EQ(GameData::GCAmount, std::min(c.read, GameSaveData::kMaxGCAmount));
        EXPECT_EQ(GameData::LotteryAmount, std::min(c.read, GameSaveData::kMaxLotteryAmount));
        for (const char* key : {"\"DollarAmount\"", "\"GCAmount\"", "\"LotteryAmount\""}) {
            // For a stored -1 the text sought is "DollarAmount" -1 is below 0, with the key in
            // quotes. When said is empty the search text ends after "is ", the beginning shared by
            // both messages, so neither of them may appear.
            EXPECT_EQ(log.Contains(std::string(key) + " " + std::to_string(c.stored) + " is " + c.said),
                      *c.said != '\0')
                << key;
        }
    }

    // A save after the restore stores the capped balance, never a wrapped one.
    Store().SetInt("DollarAmount", kMax);
    GameSaveData::Instance().ReadGameSoreData();
    GameSaveData::Instance().SaveData();
    EXPECT_EQ(Store().GetInt("DollarAmount"), GameSaveData::kMaxDollarAmount);
}

TEST_F(GameSaveDataTest, CountersStopAtTheirCapsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    testsupport::LogCapture log;
    // One below the cap: the first drop reaches it and the second has to stay there.
    GameData::dropNormalBallCount = GameSaveData::kMaxDropBallCount - 1;
    GameSaveData::Instance().RequestTotalDropBall();
    GameSaveData::Instance().RequestTotalDropBall();
    EXPECT_EQ(GameData::dropNormalBallCount, GameSaveData::kMaxDropBallCount);
    EXPECT_EQ(Store().GetInt("dropNormalBallCount"), GameSaveData::kMaxDropBallCount);
    // Said once, when the cap is reached, not for every ball after it.
    const std::vector<std::string> warnings = log.Warnings();
    // Counts the lines because Contains would be satisfied by one warning as well as by two.
    EXPECT_EQ(std::count_if(
                  warnings.begin(), warnings.end(),
                  [](const std::string& line) { return line.find("reaches its cap") != std::string::npos; }),
              1);

    // The lifetime counters go on from the store, read within 0 ... cap.
    Store().SetInt("wheelTotalwinTotalCount", kMax);
    Store().SetInt("partytimeStartTotalCount", -7);
    GameSaveData::Instance().RequestWheelWinTotal();
    GameSaveData::Instance().RequestPartyTime();
    // The stored int maximum is first read as the cap, and the added win then leaves it there. For
    // the party count, -7 is read as 0 and the start makes it 1, not -6.
    EXPECT_EQ(GameData::wheelTotalwinTotalCount, GameSaveData::kMaxWheelWinCount);
    EXPECT_EQ(Store().GetInt("wheelTotalwinTotalCount"), GameSaveData::kMaxWheelWinCount);
    EXPECT_EQ(GameData::partytimeStartTotalCount, 1);
    EXPECT_EQ(Store().GetInt("partytimeStartTotalCount"), 1);
    EXPECT_TRUE(log.Contains("\"partytimeStartTotalCount\" -7 is below 0"));

    // Without the table's targets nothing holds a sign's points down; the total still stops at its cap.
    ZodiacData::Instance().zodaicPointDictionary.clear();
    Store().SetString("zodiacCollectList", "2000000000,2000000000,2000000000,0,0,0,0,0,0,0,0,1");
    GameSaveData::Instance().RestoreZodiacCollect();
    // The entries fit an int one by one, but they sum to 6,000,000,001, which does not fit 32
    // bits. The total must come out as the cap, not as a wrapped number.
    EXPECT_EQ(GameData::zodiacBallCount, GameSaveData::kMaxZodiacPoints);
}

// AddCapped is static and takes the value, amount, cap and log name as arguments, so this test
// needs neither the engine nor the fixture.
TEST(GameSaveDataCapTest, AddCappedAddsInSixtyFourBitsAndHoldsWithinZeroAndTheCap) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int value;
        int64_t amount;
        int cap;
        int sum;
        // True only where the value starts below the cap and the sum reaches or passes it: 95 + 5
        // with cap 100 is logged, 95 + 4 is not, and 100 + 1 is not because the value was at the
        // cap before.
        bool said;
    };
    const Case cases[] = {
        {10, 5, 100, 15, false},
        {95, 4, 100, 99, false},
        {95, 5, 100, 100, true}, // reaches the cap: said
        {95, 6, 100, 100, true},
        {100, 1, 100, 100, false},          // already there: not said again
        {kMax - 1, kMax, kMax, kMax, true}, // a 32-bit sum would wrap negative
        {10, -20, 100, 0, false},           // never below 0
        {2'000'000'000, 1'000'000, 2'000'000'000, 2'000'000'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " + " + std::to_string(c.amount));
        testsupport::LogCapture log;
        EXPECT_EQ(GameSaveData::AddCapped(c.value, c.amount, c.cap, "balance"), c.sum);
        // Matches on the start of the message, for example "balance 95 + ", so the check does not
        // depend on how the rest of the line is worded.
        EXPECT_EQ(log.Contains("balance " + std::to_string(c.value) + " + "), c.said);
    }
}

TEST_F(GameSaveDataTest, OfflineCreditRefillsTowardsInitBallFromTheStoredCount) {
    // The expected credits below are worked out from these three constants. If one of them
    // changes, the test stops here instead of failing row by row, and the table has to be
    // recalculated.
    ASSERT_EQ(GameConstData::InitBall, 40);
    ASSERT_EQ(GameConstData::RecoverBallTime, 300);
    ASSERT_EQ(GameConstData::RecoverBallCount, 40);
    struct Case {
        const char* name;
        bool saved;        // a time stamp is stored
        int secondsAway;   // now minus the stored stamp
        int storedBalls;   // "SurlusNormalBall"
        int firstIntoGame; // stored "firstIntoGame"
        int credit;        // expected GameData::offlineAddBall
        int ballsAfter;    // what the confirmation hands over
        const char* time;  // expected GameData::offlineTime
    };
    // One ball comes back per full 300 s, up to the room left below 40. 3725 s gives 12 balls, the
    // remaining 125 s being dropped; two days would give 576 but 10 stored balls leave room for
    // 30; an hour gives 12 but 39 stored balls leave room for 1. A negative time gives no credit
    // and shows as zero. With a stored "firstIntoGame" of 0 the 24 balls of 7200 s are not
    // credited.
    const Case cases[] = {
        {"never saved", false, 0, 0, 0, 0, 0, nullptr},
        {"299 s away with 10 balls", true, 299, 10, 1, 0, 10, "00:04:59"},
        {"3000 s away with 10 balls", true, 3000, 10, 1, 10, 20, "00:50:00"},
        {"3725 s away with none", true, 3725, 0, 1, 12, 12, "01:02:05"},
        {"two days away with none: capped", true, 2 * 86400, 0, 1, 40, 40, "48:00:00"},
        {"two days away with 10: refilled to InitBall", true, 2 * 86400, 10, 1, 30, 40, "48:00:00"},
        {"an hour away with 39", true, 3600, 39, 1, 1, 40, "01:00:00"},
        {"an hour away with exactly InitBall", true, 3600, 40, 1, 0, 40, "01:00:00"},
        {"an hour away with more than InitBall", true, 3600, 55, 1, 0, 55, "01:00:00"},
        {"clock set back an hour", true, -3600, 5, 1, 0, 5, "00:00:00"},
        {"first start never finished", true, 7200, 0, 0, 0, 0, "02:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row stored; otherwise the row without a time stamp would find
        // an old one.
        Store().DeleteAll();
        if (c.saved) {
            // Moves the stored stamp rather than the clock. A secondsAway of -3600 puts the stamp
            // an hour into the future, as if the device clock had been set back.
            Store().SetInt("curUTCTimeStamp", Stamp() - c.secondsAway);
        }
        // The credit has to be calculated from this stored count. Taken from the field, which is 0
        // below, the row with 39 balls would be credited 12 instead of 1.
        Store().SetInt("SurlusNormalBall", c.storedBalls);
        Store().SetInt("firstIntoGame", c.firstIntoGame);
        // The table has not restored its counter yet when the check runs.
        GameData::SurlusNormalBall = 0;
        GameData::offlineAddBall = 0;

        GameSaveData::Instance().CheckOffineState();
        EXPECT_EQ(GameData::offlineAddBall, c.credit);
        // The row that was never saved has no time away to check, and a std::string must not be
        // compared with a null pointer.
        if (c.time != nullptr) {
            EXPECT_EQ(GameData::offlineTime, c.time);
        }
        // Returns the stored count plus the pending credit, for example 10 + 10 = 20, and sets the
        // credit to zero. The second call below gets 10 again, so the sum is the caller's to keep:
        // the call does not write it to "SurlusNormalBall".
        EXPECT_EQ(GameSaveData::Instance().CreditOfflineBalls(), c.ballsAfter);
        // The credit is handed over once.
        EXPECT_EQ(GameData::offlineAddBall, 0);
        EXPECT_EQ(GameSaveData::Instance().CreditOfflineBalls(), std::max(c.storedBalls, 0));
    }
}

TEST_F(GameSaveDataTest, FormatTimeWritesTwoDigitPartsAndLongHours) {
    // 40000 s is 11 hours (39600), 6 minutes (360) and 40 s. Hours are not wrapped into days and
    // grow to three digits at 360000 s; a negative time is written as zero.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},      {3725, "01:02:05"}, {35999, "09:59:59"},
        {40000, "11:06:40"}, {360000, "100:00:00"}, {-5, "00:00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(GameSaveData::FormatTime(seconds), text) << seconds;
    }
}

TEST_F(GameSaveDataTest, PartyTimeLightCountOutsideZeroToEightReadsAndStoresZero) {
    // 8 is the last accepted count. Larger values fall to 0 instead of being held at 8, unlike the
    // capped balances.
    const std::pair<int, int> cases[] = {{0, 0}, {6, 6}, {8, 8}, {9, 0}, {12, 0}, {-1, 0}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        Store().SetInt("PartyTimeLightCount", stored);
        EXPECT_EQ(GameSaveData::Instance().ReadPartyTimeLightCount(), expected);
        // Reading also repairs the store: after a stored 12 has been read, the key itself holds 0.
        EXPECT_EQ(Store().GetInt("PartyTimeLightCount"), expected);
    }
}

TEST_F(GameSaveDataTest, ZodiacRestoreRebuildsTheTotalAndSurvivesDamagedLists) {
    // The position in a stored list is the position in this name list: the first number belongs to
    // "aries" and the twelfth to "pisces".
    const std::vector<std::string>& names = GameConstData::ZodiacNameList;
    ZodiacData::Instance().zodaicPointDictionary.clear();
    for (const std::string& name : names) {
        // Gives each sign a target of 5, above the first list's values, so those restore unchanged
        // and only the 9 near the end of the test is cut.
        ZodiacData::Instance().zodaicPointDictionary[name] = 5;
    }
    GameData::zodiacCollectList.assign(12, 0);
    GameData::zodiacCollectAwardList.assign(12, 0);
    GameData::zodiacBallCount = 0;

    Store().SetString("zodiacCollectList", "3,0,0,0,0,0,0,0,0,0,0,1");
    Store().SetString("zodiacCollectAwardList", "0,0,0,0,0,0,0,0,0,0,0,3");
    Store().SetString("zodiacCollectAwardDictionary", "0,0,0,0,0,0,0,0,0,0,0,3");
    GameSaveData::Instance().RestoreZodiacCollect();
    EXPECT_EQ(GameData::zodiacCollectList, (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // 3 + 1 from the collect list alone. The award lists hold a 3 as well, and counting it would
    // give 7.
    EXPECT_EQ(GameData::zodiacBallCount, 4);
    EXPECT_EQ(GameData::zodiacCollectDictionary["aries"], 3);
    EXPECT_EQ(GameData::zodiacCollectDictionary["pisces"], 1);
    EXPECT_EQ(GameData::zodiacCollectAwardList[11], 3);
    EXPECT_EQ(GameData::zodiacCollectAwardDictionary["pisces"], 3);

    // Damaged lists are logged and ignored; the good ones and the stored text are kept.
    const char* damaged[] = {
        "1,2,3",                             // too few
        "1,1,1,1,1,1,1,1,1,1,1,1,1",         // too many
        "1,x,0,0,0,0,0,0,0,0,0,0",           // not a number
        "1,2.5,0,0,0,0,0,0,0,0,0,0",         // not an integer
        "1,-2,0,0,0,0,0,0,0,0,0,0",          // negative
        "1,,0,0,0,0,0,0,0,0,0,0,0",          // empty item
        "1,0,0,0,0,0,0,0,0,0,0,0,",          // trailing comma
        "99999999999,0,0,0,0,0,0,0,0,0,0,0", // out of range
    };
    // Only the collect list is damaged, so the fields must keep the result of the good restore
    // above. Both rows with a stray comma still contain twelve valid numbers: a reader that
    // skipped empty items would accept them.
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        testsupport::LogCapture log;
        Store().SetString("zodiacCollectList", text);
        GameSaveData::Instance().RestoreZodiacCollect();
        EXPECT_EQ(GameData::zodiacCollectList, (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(GameData::zodiacBallCount, 4);
        EXPECT_EQ(GameData::zodiacCollectAwardList[11], 3);
        EXPECT_TRUE(log.Contains("zodiacCollectList"));
        // The damaged text stays in the store as it was; the restore does not replace it with the
        // values in memory.
        EXPECT_EQ(Store().GetString("zodiacCollectList"), text);
    }

    // Points beyond a sign's target are held at the target; the total follows.
    Store().SetString("zodiacCollectList", "9,0,0,0,0,0,0,0,0,0,0,2");
    GameSaveData::Instance().RestoreZodiacCollect();
    EXPECT_EQ(GameData::zodiacCollectList[0], 5);
    // The 9 is held at 5, and 5 + 2 = 7. A total taken before the cut would be 11.
    EXPECT_EQ(GameData::zodiacBallCount, 7);
}

// ---- Milestones -------------------------------------------------------------------------------------------

TEST_F(GameSaveDataTest, DropMilestonesAreReportedAtTheListedCountsOnly) {
    // The drop count goes on from this field, so both counters are set to a known start.
    GameData::dropNormalBallCount = 0;
    GameData::curMarqueeCount = 0.0f;
    for (int drop = 1; drop <= 210; ++drop) {
        GameSaveData::Instance().RequestTotalDropBall();
        if (drop == 10) {
            EXPECT_EQ(mReported.back(), "drop_ball_10");
        }
        if (drop == 11) {
            EXPECT_EQ(mReported.back(), "drop_ball_10") << "the 11th drop reports nothing";
        }
    }
    std::vector<std::string> expected;
    // Expects the counts in list order, so DropBallList must be ascending and end at 210 or below.
    // Adding a larger milestone means raising the loop's limit too.
    for (int milestone : EventConst::DropBallList) {
        expected.push_back("drop_ball_" + std::to_string(milestone));
    }
    EXPECT_EQ(mReported, expected);
    EXPECT_EQ(GameData::dropNormalBallCount, 210);
    EXPECT_EQ(Store().GetInt("dropNormalBallCount"), 210);
    // The marquee count grows by 1 with each drop and is stored as a float under its own key.
    EXPECT_FLOAT_EQ(GameData::curMarqueeCount, 210.0f);
    EXPECT_FLOAT_EQ(Store().GetFloat("curMarqueeCount"), 210.0f);
}

TEST_F(GameSaveDataTest, LifetimeCountersContinueFromTheStoreAndReportTheirMilestones) {
    // A restart in between: the counters go on from the stored values, not from the fields.
    Store().SetInt("wheelTotalwinTotalCount", 4);
    Store().SetInt("partytimeStartTotalCount", 2);
    GameData::wheelTotalwinTotalCount = 0;
    GameData::partytimeStartTotalCount = 0;
    // From the stored 4, six wins count 5 to 10 and pass the milestones 5 and 10. From the stored
    // 2, four party starts count 3 to 6 and pass 3 and 5. Starting from the zeroed fields would
    // give different reports.
    for (int i = 0; i < 6; ++i) {
        GameSaveData::Instance().RequestWheelWinTotal();
    }
    for (int i = 0; i < 4; ++i) {
        GameSaveData::Instance().RequestPartyTime();
    }
    EXPECT_EQ(mReported, (std::vector<std::string>{"wheel_win_5", "wheel_win_10", "partytime_start_3",
                                                   "partytime_start_5"}));
    EXPECT_EQ(Store().GetInt("wheelTotalwinTotalCount"), 10);
    EXPECT_EQ(Store().GetInt("partytimeStartTotalCount"), 6);

    // Spins of the day: the caller counts, the store follows, a milestone comes each day anew.
    mReported.clear();
    // A spin milestone fires on an exact match: 9 and 11 report nothing, and 10 reports both times
    // because nothing remembers the earlier report. The final 10 after 11 also has to reach the
    // store, so the key follows the field downwards.
    for (int spins : {9, 10, 11, 10}) {
        GameData::totalSlotsCount = spins;
        GameSaveData::Instance().RequestSlotStart();
    }
    EXPECT_EQ(mReported, (std::vector<std::string>{"slot_start_10", "slot_start_10"}));
    EXPECT_EQ(Store().GetInt("totalSlotsCount"), 10);
}

TEST_F(GameSaveDataTest, DollarMilestonesAreReportedOncePerInstallation) {
    GameData::DollarAmount = 1500;
    GameSaveData::Instance().RequestDollarCollect();
    EXPECT_TRUE(mReported.empty());

    // A jump past several milestones reports them together in ascending order, not just the
    // highest one.
    GameData::DollarAmount = 3600;
    GameSaveData::Instance().RequestDollarCollect();
    EXPECT_EQ(mReported, (std::vector<std::string>{"dollar_collect_2000", "dollar_collect_3000",
                                                   "dollar_collect_3500"}));

    // Not again, not even after a restart.
    StartEngine();
    GameData::DollarAmount = 4000;
    GameSaveData::Instance().RequestDollarCollect();
    EXPECT_EQ(mReported.size(), 3u);
    // The key has the same name as the report, and its value is the milestone itself. A milestone
    // not yet reached has no value and reads as 0.
    EXPECT_EQ(Store().GetInt("dollar_collect_3000"), 3000);
    EXPECT_EQ(Store().GetInt("dollar_collect_4500"), 0);
}

// ---- Ball strings -----------------------------------------------------------------------------------------

class BallStringTest : public GameSaveDataTest {
protected:
    // Builds a ball as the table would hold it: a scene object with a position, a SmallBall
    // component and a handle in GameData::smallBallList, the list SaveSmallBall writes from. List
    // order is the order in the stored text.
    engine::Handle<SmallBall> AddSmallBall(const engine::Vector3& position) {
        engine::SceneObject* object = mEngine->CreateObject("smallball");
        object->GetTransform().SetPosition(position);
        SmallBall* ball = object->AddComponent<SmallBall>();
        GameData::smallBallList.emplace_back(ball);
        return ball;
    }
    engine::Handle<BigBall> AddBigBall(const engine::Vector3& position, int kind) {
        engine::SceneObject* object = mEngine->CreateObject("bigball");
        object->GetTransform().SetPosition(position);
        BigBall* ball = object->AddComponent<BigBall>();
        // Takes the kind unchecked, so a test can also give a ball a kind that the save does not
        // accept.
        ball->ballType = kind;
        GameData::bigBallList.emplace_back(ball);
        return ball;
    }

    // The base part must come first because it creates the engine that the balls live in. The
    // emptied lists make the stored strings contain this test's balls only, and today's date keeps
    // the save inside SaveSmallBall from taking a day change.
    void SetUp() override {
        GameSaveDataTest::SetUp();
        GameData::smallBallList.clear();
        GameData::bigBallList.clear();
        GameData::lastLoginDate = DateOf(mNow);
    }
};

// Reads a stored coordinate strictly: the whole text must be one decimal number.
float ReadCoordinate(const std::string& text) {
    // from_chars leaves the value alone when it cannot parse. NaN is unequal to everything, so the
    // caller's comparison then fails too instead of matching a leftover 0.
    float value = std::numeric_limits<float>::quiet_NaN();
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer matters as much as the error code: for "1.5x" from_chars succeeds with 1.5
    // and stops at the x.
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

// Keeps empty parts, so n separators give n + 1 parts: "a,,b" yields three, and an empty text
// yields one empty part. The size checks in the tests rely on this to notice a stray separator.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1) {
        parts.push_back(text.substr(begin, end - begin));
    }
    parts.push_back(text.substr(begin));
    return parts;
}

TEST_F(BallStringTest, BallsAreStoredInTheTableFormat) {
    // Saving without balls must write an empty string, not skip the key; the "unset" default would
    // show a key that is missing.
    GameSaveData::Instance().SaveSmallBall();
    GameSaveData::Instance().SaveBigBall();
    EXPECT_EQ(Store().GetString("smallBallString", "unset"), "");
    EXPECT_EQ(Store().GetString("bigBallString", "unset"), "");

    AddSmallBall({1.0f, 0.5f, 2.0f});
    AddSmallBall({1.5f, 0.5f, 2.25f});
    AddSmallBall({0.0f, 0.5f, 3.0f});
    AddBigBall({0.1f, 0.5f, 3.3f}, 3);
    AddBigBall({-0.35f, 0.5f, 3.3f}, -1);
    GameSaveData::Instance().SaveSmallBall();
    GameSaveData::Instance().SaveBigBall();
    // The format is x&y&z with a comma between balls, and big balls add their kind as a fourth
    // part. Numbers use the shortest form: 1.0f is "1", and 0.1f is "0.1" without the float's
    // further digits.
    EXPECT_EQ(Store().GetString("smallBallString"), "1&0.5&2,1.5&0.5&2.25,0&0.5&3");
    EXPECT_EQ(Store().GetString("bigBallString"), "0.1&0.5&3.3&3,-0.35&0.5&3.3&-1");
    EXPECT_EQ(GameData::smallBallString, Store().GetString("smallBallString"));
    EXPECT_EQ(GameData::bigBallString, Store().GetString("bigBallString"));
    // SaveSmallBall saves the balances and time stamp too.
    EXPECT_EQ(Store().GetInt("curUTCTimeStamp"), Stamp());
}

TEST_F(BallStringTest, PositionsReadBackBitForBit) {
    // The fixed seed gives the same positions on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(20260314);
    std::uniform_real_distribution<float> spread(-4.0f, 6.0f);
    // Values that are hard to write as text: 1e-7f tempts a formatter into exponent form, the
    // neighbours of 1.0f need many digits to stay distinct from it, and 16777217 lies just beyond
    // the integers a float holds exactly, so it becomes 16777216 here.
    std::vector<engine::Vector3> positions = {
        {1e-7f, -1e-7f, 0.1f},
        {-0.0f, 123456.789f, 3.3f},
        {std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 16777217.0f},
    };
    for (int i = 0; i < 200; ++i) {
        positions.push_back({spread(random), spread(random), spread(random)});
    }
    for (const engine::Vector3& p : positions) {
        AddSmallBall(p);
        // The remainder is 0 to 12, so the kinds run from -1 to 11. The cast comes before the
        // subtraction because random() is unsigned and 0 - 1 would wrap.
        AddBigBall(p, static_cast<int>(random() % 13) - 1);
    }
    GameSaveData::Instance().SaveSmallBall();
    GameSaveData::Instance().SaveBigBall();

    std::unique_ptr<engine::SettingsStore> disk = ReopenFromDisk();
    const std::vector<std::string> small = Split(disk->GetString("smallBallString"), ',');
    const std::vector<std::string> big = Split(disk->GetString("bigBallString"), ',');
    // The sizes must match before the loop indexes the three lists side by side.
    ASSERT_EQ(small.size(), positions.size());
    ASSERT_EQ(big.size(), positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::vector<std::string> s = Split(small[i], '&');
        const std::vector<std::string> b = Split(big[i], '&');
        ASSERT_EQ(s.size(), 3u) << small[i];
        ASSERT_EQ(b.size(), 4u) << big[i];
        const engine::Vector3& p = positions[i];
        // The first three parts mean the same in both formats, so one loop checks the small and
        // the big ball.
        for (const auto& parts : {s, b}) {
            EXPECT_EQ(ReadCoordinate(parts[0]), p.x) << parts[0];
            EXPECT_EQ(ReadCoordinate(parts[1]), p.y) << parts[1];
            EXPECT_EQ(ReadCoordinate(parts[2]), p.z) << parts[2];
            for (const std::string& part : parts) {
                // Coordinates must be plain decimals: 1e-7f has to be written out with its zeros.
                // from_chars would accept an exponent as well, so ReadCoordinate alone would not
                // notice one.
                EXPECT_EQ(part.find_first_of("eE,"), std::string::npos) << part;
            }
        }
    }
}

TEST_F(BallStringTest, BallsWithoutFiniteNumbersOrGoneAreLeftOutAndTheRestKept) {
    testsupport::LogCapture log;
    AddSmallBall({1.0f, 0.5f, 2.0f});
    AddSmallBall({std::numeric_limits<float>::quiet_NaN(), 0.5f, 2.0f});
    engine::Handle<SmallBall> gone = AddSmallBall({9.0f, 9.0f, 9.0f});
    AddSmallBall({0.0f, 0.5f, 3.0f});
    AddBigBall({std::numeric_limits<float>::infinity(), 0.5f, 3.3f}, 2);
    AddBigBall({-0.35f, 0.5f, 3.3f}, 42);
    // The object goes but its handle stays in smallBallList, so the save meets an entry whose ball
    // no longer exists and has to pass over it.
    mEngine->Destroy(&gone->Object());

    GameSaveData::Instance().SaveSmallBall();
    GameSaveData::Instance().SaveBigBall();
    // The first and fourth balls remain, in their order and with a single comma between them; the
    // skipped ones leave no empty item.
    EXPECT_EQ(Store().GetString("smallBallString"), "1&0.5&2,0&0.5&3");
    // The two problems are treated differently: a coordinate that is not finite drops the ball,
    // while the kind 42 keeps the ball, stores -1 in its place and names the 42 in the log.
    EXPECT_EQ(Store().GetString("bigBallString"), "-0.35&0.5&3.3&-1");
    EXPECT_TRUE(log.Contains("not finite"));
    EXPECT_TRUE(log.Contains("42"));
}

} // namespace
