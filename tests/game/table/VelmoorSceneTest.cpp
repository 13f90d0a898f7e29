#include "engine/core/InputEvent.h"
#include "engine/ui/EventSystem.h"
#include "game/state/GameData.h"
#include "tests/game/table/DisplayFixture.h"
#include "tests/game/table/TableSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace {

/// Balls in a stored ball string (entries joined by ",").
int CountNumbers(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    return static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
}

/// The first `count` entries of a stored ball string.
std::string FirstEntries(const std::string& text, int count) {
    size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i) {
        end = text.find(',', end == 0 && i == 0 ? 0 : end + 1);
    }
    return text.substr(0, end);
}

/// The game scene "Velmoor" as a player meets it: first starts and restarts, with taps on the table.
class VelmoorSceneTest : public tablescene::TableSceneFixture {
protected:
    /// A tap in the middle of the table, away from the interface's buttons.
    void Tap() {
        mEngine->QueueInput(engine::InputEventType::Press, {360.0f, 700.0f});
        Step();
        mEngine->QueueInput(engine::InputEventType::Release, {360.0f, 700.0f});
        Step();
    }
};

TEST_F(VelmoorSceneTest, AFirstStartLaysOutTheTableAndTapsDropOnlyAfterTheOpening) {
    OpenScene();
    EXPECT_EQ(GameData::smallBallList.size(), 61u);
    EXPECT_EQ(GameData::bigBallList.size(), 6u);

    RunUntil(1.5);
    const int balls = GameData::SurlusNormalBall;
    ASSERT_GT(balls, 0) << "the configuration's starting balls are set at 1 s";
    const size_t onTable = GameData::smallBallList.size();
    Tap();
    EXPECT_EQ(GameData::SurlusNormalBall, balls) << "a tap in the first 3 s spends nothing";
    EXPECT_EQ(GameData::smallBallList.size(), onTable);

    RunUntil(3.2);
    ASSERT_TRUE(GameData::FormalStart);
    // A first start ends the opening with the redemption guide over the table: taps go to it, not the table.
    Tap();
    EXPECT_EQ(GameData::SurlusNormalBall, balls);
    engine::EventSystem& events = mEngine->Service<engine::EventSystem>();
    ASSERT_EQ(events.ClickByPath("GameCanvas/guide_redeem/card/btn_guid_redeem"), "");
    // The guide leads to the redemption popup, which the player closes once its close button shows.
    RunUntil(5.5);
    ASSERT_EQ(events.ClickByPath("GameCanvas/pop_redeem_bg/pop_redeem/noThanks"), "");
    // Closing it offers the welcome gift, whose claim pays the starting dollars and is stored.
    RunUntil(6.5);
    const int dollars = GameData::DollarAmount;
    ASSERT_EQ(events.ClickByPath("GameCanvas/guide_give/gift/btn_guide_give"), "");
    RunUntil(7.5);
    EXPECT_EQ(GameData::DollarAmount, dollars + ConfigData::Instance().startGiveDollar);
    EXPECT_EQ(mEngine->Settings().GetInt("firstGive"), 1);
    Tap();
    EXPECT_EQ(GameData::SurlusNormalBall, balls - 1);
    EXPECT_EQ(GameData::smallBallList.size(), onTable + 1);
}

TEST_F(VelmoorSceneTest, ARestartKeepsTheStoredBallsBecauseTheFirstSaveFollowsTheirRestore) {
    OpenScene();
    RunUntil(2.0);
    const std::string smallBalls = mEngine->Settings().GetString("smallBallString");
    const std::string bigBalls = mEngine->Settings().GetString("bigBallString");
    ASSERT_EQ(CountNumbers(smallBalls), 61);
    ASSERT_EQ(CountNumbers(bigBalls), 6);
    // A table unlike the starting layout: an early save would wipe it and the layout would come back.
    mEngine->Settings().SetString("smallBallString", FirstEntries(smallBalls, 5));
    mEngine->Settings().SetString("bigBallString", FirstEntries(bigBalls, 2));

    OpenScene({}, DataDir::Kept);
    EXPECT_EQ(GameData::smallBallList.size(), 5u);
    EXPECT_EQ(GameData::bigBallList.size(), 2u);
    EXPECT_EQ(CountNumbers(mEngine->Settings().GetString("smallBallString")), 5);
    EXPECT_EQ(CountNumbers(mEngine->Settings().GetString("bigBallString")), 2);
    RunUntil(1.5);
    EXPECT_EQ(CountNumbers(mEngine->Settings().GetString("smallBallString")), 5);
}

TEST_F(VelmoorSceneTest, ARestartShowsTheStoredSuperBonusThoughBallsScoreDuringTheOpening) {
    OpenScene();
    RunUntil(2.5);
    ASSERT_EQ(mEngine->Settings().GetInt("firstIntoGame"), 1) << "the next start is a restart";
    ASSERT_TRUE(Velmoor::modelNumberManager);
    Velmoor::modelNumberManager->SuperBounsCount(1102);
    // Balls left lying over the scoring area fall into it in the restart's first second, before the
    // opening restores the counters.
    const std::string overTheScoringArea = "-0.25&0.3&5.92,0&0.3&5.92,0.25&0.3&5.92";
    // A new process starts with the counters at their defaults.
    GameData::SuperBouns = 0;
    GameData::SurlusNormalBall = 0;
    OpenScene([&](engine::SettingsStore& store) { store.SetString("smallBallString", overTheScoringArea); },
              DataDir::Kept);
    ASSERT_EQ(GameData::smallBallList.size(), 3u);
    ASSERT_TRUE(RunUntilTrue([&] { return mEngine->Settings().GetInt("SuperBouns") != 1102; }, 0.9))
        << "no ball scored during the opening";
    EXPECT_GT(GameData::SuperBouns, 1102) << "the scored balls add to the stored super bonus";
    const int scored = GameData::SuperBouns;

    RunUntil(1.5);
    EXPECT_EQ(GameData::SuperBouns, scored);
    EXPECT_EQ(mEngine->Settings().GetInt("SuperBouns"), scored);
    for (const char* display : {"number_superBouns", "number_superBounsRight"}) {
        EXPECT_EQ(displaytest::Shown(*mEngine->FindAny(display)), std::to_string(scored)) << display;
    }
}

TEST_F(VelmoorSceneTest, AStoredDropCountOutsideItsRangeReadsAsTheNearerEnd) {
    const int before = GameData::dropNormalBallCount;
    const std::pair<int, int> cases[] = {
        {-5, 0}, {std::numeric_limits<int>::max(), GameSaveData::kMaxDropBallCount}, {130, 130}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        OpenScene(
            [value = stored](engine::SettingsStore& store) { store.SetInt("dropNormalBallCount", value); });
        RunUntil(1.5);
        EXPECT_EQ(GameData::dropNormalBallCount, read);
    }
    GameData::dropNormalBallCount = before;
}

} // namespace
