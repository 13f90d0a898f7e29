/*
 * Sends a wheel ball through a coloured box and checks what is paid, which super bonus remains and
 * how the box is repainted. The fixture builds the table objects and publishes them through the
 * Velmoor statics; each case then writes the shared GameData state, reports two collisions to a
 * new BigBall and compares the balances before and after. The state has to be in place before the
 * first collision, and the checks follow the second.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/BigBall.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"
#include "tests/game/table/BallTableFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Keeps the balances and lamp levels that wheel prizes change.
struct BalanceGuard {
    // Restores from members that were filled when the guard was constructed, so it must exist
    // before a test touches any of these values.
    ~BalanceGuard() {
        GameData::LotteryAmount = lottery;
        GameData::DollarAmount = dollars;
        GameData::GCAmount = gc;
        GameData::SuperBouns = superBonus;
        GameData::wheelLotterCurrentLightUPCount = lotteryLevel;
        GameData::wheelDollarCurrentLightUPCount = dollarLevel;
        GameData::wheelPaypalCurrentLightUPCount = gcLevel;
    }
    const int lottery = GameData::LotteryAmount;
    const int dollars = GameData::DollarAmount;
    const int gc = GameData::GCAmount;
    const int superBonus = GameData::SuperBouns;
    const int lotteryLevel = GameData::wheelLotterCurrentLightUPCount;
    const int dollarLevel = GameData::wheelDollarCurrentLightUPCount;
    const int gcLevel = GameData::wheelPaypalCurrentLightUPCount;
};

class WheelPrizeTest : public BallTableFixture {
protected:
    // The components are created and published first, then one frame runs, so the test body starts
    // with an engine that has already stepped with them in place.
    WheelPrizeTest() {
        engine::SceneObject* root = mEngine->CreateObject("Velmoor");
        mNumbers = root->AddComponent<ModelNumberManager>();
        Velmoor::modelNumberManager = mNumbers;
        Velmoor::popManager = root->AddComponent<PopManager>();
        mEngine->RunFrame(1.0f / 60.0f);
    }

    // As a member it takes its snapshot after the base fixture is built but before this
    // constructor's body, and it restores before the base fixture is torn down.
    BalanceGuard mBalances;
    ModelNumberManager* mNumbers = nullptr;
};

TEST_F(WheelPrizeTest, TheBoxAWheelBallCameThroughPaysItsColoursPrizeAndIsRepainted) {
    struct Case {
        int colour;
        bool partyTime;
        int level; // the colour's lamp level before the prize
        int lottery, dollars, gc;
        bool superBonusReset;
    };
    // Traced for colour 0: at level 2 outside party time it pays 150 lottery and leaves the super
    // bonus alone; in party time it pays the whole 1234 super bonus, which then falls back to its
    // base value. Colour 1 pays 40 dollars at level 3 and 100 at level 9, while colour 2 pays 999
    // in both modes.
    const Case cases[] = {
        {0, false, 2, 150, 0, 0, false}, {1, false, 3, 0, 40, 0, false}, {2, false, 5, 0, 0, 999, false},
        {0, true, 2, 1234, 0, 0, true},  {1, true, 0, 0, 100, 0, false}, {2, true, 0, 0, 0, 999, false},
        {1, false, 9, 0, 100, 0, false}, // a damaged stored level reads as the ladder's top
        {7, false, 0, 0, 0, 0, false},   // a colour with no prize pays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.colour) + (c.partyTime ? " in party time" : "") +
                     " level " + std::to_string(c.level));
        GameData::PartyTimeTigger = c.partyTime;
        // All three lamp levels get the same value, so the box colour alone decides which prize is
        // expected.
        GameData::wheelLotterCurrentLightUPCount = c.level;
        GameData::wheelDollarCurrentLightUPCount = c.level;
        GameData::wheelPaypalCurrentLightUPCount = c.level;
        mNumbers->SuperBounsCount(1234);
        // Entry 3 matches the "collider_award3" volume used below. The zeros around it make a
        // repaint of a wrong entry visible in the stored list, unless that entry happens to be
        // painted 0 again.
        GameData::wheelColorList = {0, 0, 0, 0, 0, 0};
        GameData::wheelColorList[3] = c.colour;
        // Two entries, so that the later size of 1 shows exactly one was taken out for this ball.
        GameData::WhellHaveBigBall = {1, 1};
        // Balances carry over from case to case, so each prize is measured as a difference from
        // these starting values.
        const int lottery = GameData::LotteryAmount;
        const int dollars = GameData::DollarAmount;
        const int gc = GameData::GCAmount;

        BigBall* ball = mEngine->CreateObject("wheel ball")->AddComponent<BigBall>();
        // The order matters: the numbered award volume tells the ball which box it came through,
        // and the second volume is reached after it.
        ball->CollisionState(Volume("collider_award3"));
        ball->CollisionState(Volume("bigBallIntoAward"));

        EXPECT_EQ(GameData::LotteryAmount - lottery, c.lottery);
        EXPECT_EQ(GameData::DollarAmount - dollars, c.dollars);
        EXPECT_EQ(GameData::GCAmount - gc, c.gc);
        EXPECT_EQ(mNumbers->SuperBounsCount(), c.superBonusReset ? GameConstData::SuperBounsBaseValue : 1234);
        EXPECT_EQ(ball->curAwardType, c.colour);
        EXPECT_EQ(GameData::WhellHaveBigBall.size(), 1u);
        // The new colour is not known in advance, so just its range is checked. The expected
        // string is built from the value in memory, which proves that the saved list agrees with
        // it: a repaint to 2 must be stored as "0,0,0,2,0,0".
        const int repainted = GameData::wheelColorList[3];
        EXPECT_GE(repainted, 0);
        EXPECT_LE(repainted, 2);
        std::string stored = "0,0,0," + std::to_string(repainted) + ",0,0";
        EXPECT_EQ(mEngine->Settings().GetString("wheelColoreList"), stored);
    }
}

} // namespace
