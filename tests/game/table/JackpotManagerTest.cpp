/*
 * Plays the table controller's timer by hand to check how a jackpot starts, is extended and ends.
 * The stored firstTiggerJackpot setting picks the path: at 1, TiggerJackpotTimeLight starts the
 * countdown at once; without it the guide opens first and closing the guide starts the jackpot.
 * The tests then follow the shared GameData flags, the countdown in curTime and what the panel and
 * ball display show.
 */
#include "game/table/JackpotManager.h"

#include "game/state/GameData.h"
#include "tests/game/table/TableModesFixture.h"

#include <gtest/gtest.h>

namespace {

class JackpotManagerTest : public TableModesFixture {
protected:
    void SetUp() override {
        Numbers().NormalBallCount(37);
        // The manager is reached through Instance() and not owned by the fixture, so the countdown
        // is zeroed before each test; the expected 16 and 21 are counted from zero.
        JackpotManager::Instance().curTime = 0;
    }
    /// Ticks of the table controller's jackpot timer.
    void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            JackpotManager::Instance().CheckJackpotEndState();
        }
    }
};

TEST_F(JackpotManagerTest, StartsForSixteenSecondsShowingNineNinesAndEndsBackOnTheRealCount) {
    Store().SetInt("firstTiggerJackpot", 1);
    JackpotManager& jackpot = JackpotManager::Instance();
    jackpot.TiggerJackpotTimeLight();
    EXPECT_TRUE(GameData::JackpotTigger);
    EXPECT_TRUE(GameData::JackpotStart);
    EXPECT_EQ(jackpot.curTime, 16);
    EXPECT_EQ(ShownDigits("number_sphere"), 4) << "9999 on the ball display";
    EXPECT_TRUE(Shown("jackpotPanel"));
    EXPECT_EQ(TextOf("text_jackpotTime"), "16");

    // The ball count moves under it without reaching the display.
    Numbers().NormalBallCount(36);
    // Sixteen ticks bring 16 down to 0 but leave the jackpot running. Only a tick that finds the
    // count already at 0 ends it, so a full jackpot takes seventeen.
    Tick(16);
    EXPECT_TRUE(GameData::JackpotTigger) << "the timer's last tick is the one that ends it";
    EXPECT_EQ(jackpot.curTime, 0);
    Tick(1);
    EXPECT_FALSE(GameData::JackpotTigger);
    EXPECT_EQ(jackpot.curTime, 0);
    EXPECT_FALSE(Shown("jackpotPanel"));
    EXPECT_EQ(TextOf("text_jackpotTime"), "0");
    RunFor(1.0);
    EXPECT_TRUE(mEngine->FindAny("number_sphere")->ActiveSelf()) << "the blinking has stopped";
    EXPECT_EQ(ShownDigits("number_sphere"), 2) << "36 is back on the display";

    Tick(1);
    EXPECT_EQ(jackpot.curTime, 0) << "a tick after the end leaves it ended";
    EXPECT_FALSE(GameData::JackpotTigger);
}

TEST_F(JackpotManagerTest, ASecondJackpotWhileOneRunsAddsSixteenSeconds) {
    Store().SetInt("firstTiggerJackpot", 1);
    JackpotManager& jackpot = JackpotManager::Instance();
    jackpot.TiggerJackpotTimeLight();
    Tick(11);
    ASSERT_EQ(jackpot.curTime, 5);
    // Lowered by hand so that the check below can tell whether the second call raises it again.
    GameData::JackpotStart = false;
    jackpot.TiggerJackpotTimeLight();
    // 16 - 11 = 5 seconds are left, and 5 + 16 = 21.
    EXPECT_EQ(jackpot.curTime, 21);
    EXPECT_FALSE(GameData::JackpotStart) << "the running timer carries on; no second one is asked for";
    Tick(21);
    EXPECT_TRUE(GameData::JackpotTigger);
    Tick(1);
    EXPECT_FALSE(GameData::JackpotTigger);
}

TEST_F(JackpotManagerTest, BeforeTheGuideHasBeenSeenTheGuideOpensAndClosingItStartsTheJackpot) {
    ASSERT_FALSE(Shown("guide_jackpot"));
    JackpotManager::Instance().TiggerJackpotTimeLight();
    EXPECT_TRUE(Shown("guide_jackpot"));
    EXPECT_FALSE(GameData::JackpotTigger);
    EXPECT_FALSE(GameData::JackpotStart);
    EXPECT_EQ(JackpotManager::Instance().curTime, 0);
    EXPECT_EQ(ShownDigits("number_sphere"), 4) << "9999 shows while the guide explains it";

    CloseGuide("btn_guide_jackpotClose");
    EXPECT_EQ(Store().GetInt("firstTiggerJackpot"), 1);
    EXPECT_TRUE(GameData::JackpotTigger);
    EXPECT_EQ(JackpotManager::Instance().curTime, 16);
}

} // namespace
