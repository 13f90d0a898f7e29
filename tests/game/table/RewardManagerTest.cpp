/*
 * Feeds slot results to RewardManager::AwardData and checks what they pay. Three equal codes pay
 * into a balance, spray balls, send a zodiac ball or start the jackpot, and clear the second-spin
 * flag; a loss may open the second-spin popup. Sprayed balls are not dropped at once but owed in
 * the shared BallTriggerAwardManager, so the tests read its counters. The results live in static
 * GameData and Velmoor members, which is why setup and several cases reset them.
 */
#include "game/table/RewardManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/state/GameData.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/JackpotManager.h"
#include "game/table/Velmoor.h"
#include "tests/game/table/TableModesFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RewardManagerTest : public TableModesFixture {
protected:
    void SetUp() override {
        // Marks the jackpot guide as seen; otherwise code 8 would open the guide and JackpotTigger
        // would stay false.
        Store().SetInt("firstTiggerJackpot", 1);
        // The dollar prizes of codes 1 and 2, in that order.
        GameData::slotsDollarAward = {25, 60};
        GameData::audoZodiacBallList.clear();
        GameData::SlotsAgain = false;
    }
    /// Sprayed balls owed, the one released next frame included.
    static int SmallOwed() {
        const BallTriggerAwardManager& awards = *Velmoor::ballTriggerAwardManager;
        // A ball due for release may already have left the counter and be held only in the flag,
        // so the counter alone could read one too low.
        return awards.autoSpraySmallBall + (awards.triggerSmallBallAward ? 1 : 0);
    }
    static int BigOwed() {
        const BallTriggerAwardManager& awards = *Velmoor::ballTriggerAwardManager;
        return awards.autoSprayBigBall + (awards.triggerBigBallAward ? 1 : 0);
    }
    bool Playing(const char* clip) const {
        for (engine::AudioSource* source : mRoot->GetComponents<engine::AudioSource>()) {
            // A source may have no clip, so the clip is tested before its name is read.
            if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(RewardManagerTest, WinningCodesPayIntoTheBalances) {
    struct Case {
        int code;
        int dollars;
        int lottery;
        int gc;
    };
    const Case cases[] = {
        {1, 25, 0, 0}, {2, 60, 0, 0}, {3, 0, 500, 0}, {4, 0, 800, 0}, {5, 0, 0, 400}, {6, 0, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        // Three different starting balances, set again for each case, so a prize paid into the
        // wrong balance or carried over from the case before shows up.
        GameData::DollarAmount = 1000;
        GameData::LotteryAmount = 2000;
        GameData::GCAmount = 3000;
        RewardManager::Instance().AwardData({c.code, c.code, c.code});
        EXPECT_EQ(GameData::DollarAmount, 1000 + c.dollars);
        EXPECT_EQ(GameData::LotteryAmount, 2000 + c.lottery);
        EXPECT_EQ(GameData::GCAmount, 3000 + c.gc);
    }

    // Dollar prizes the configuration did not give pay nothing.
    GameData::slotsDollarAward = {25};
    GameData::DollarAmount = 1000;
    RewardManager::Instance().AwardData({2, 2, 2});
    EXPECT_EQ(GameData::DollarAmount, 1000);
}

TEST_F(RewardManagerTest, WinningCodesSprayBallsSendAZodiacBallOrStartTheJackpot) {
    struct Case {
        int code;
        int smallOwed;
        int bigOwed;
        size_t zodiacOwed;
        bool jackpot;
    };
    // Code 7 owes one big ball and one zodiac entry, which belong together. 13 and 0 carry no
    // prize, yet as three of a kind they still clear the second-spin flag.
    const Case cases[] = {
        {7, 0, 1, 1, false},  {8, 0, 0, 0, true},   {9, 3, 0, 0, false},  {10, 6, 0, 0, false},
        {11, 0, 2, 0, false}, {12, 0, 3, 0, false}, {13, 0, 0, 0, false}, {0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        // A new manager for each case, so owed balls do not add up across cases. The old
        // subscriptions are cleared before Init, because clearing afterwards would also drop
        // whatever Init subscribes.
        Velmoor::ballTriggerAwardManager = std::make_unique<BallTriggerAwardManager>();
        Velmoor::eventManager.ClearAll();
        Velmoor::ballTriggerAwardManager->Init();
        GameData::audoZodiacBallList.clear();
        GameData::JackpotTigger = false;
        // Set beforehand, so that the check at the end proves it was cleared and not just never
        // set.
        GameData::SlotsAgain = true;
        RewardManager::Instance().AwardData({c.code, c.code, c.code});
        EXPECT_EQ(SmallOwed(), c.smallOwed);
        EXPECT_EQ(BigOwed(), c.bigOwed);
        EXPECT_EQ(GameData::audoZodiacBallList.size(), c.zodiacOwed);
        EXPECT_EQ(GameData::JackpotTigger, c.jackpot);
        EXPECT_FALSE(GameData::SlotsAgain) << "every three of a kind clears the second-spin offer";
    }
}

TEST_F(RewardManagerTest, AWinPlaysItsSoundAndVibratesOnlyWhenVibrationIsOn) {
    GameData::shakeState = true;
    RewardManager::Instance().AwardData({3, 3, 3});
    EXPECT_TRUE(Playing("slotWin"));
    ASSERT_EQ(mDevice->Calls().size(), 1u);
    EXPECT_EQ(mDevice->Calls()[0].name, "Vibrate");

    GameData::shakeState = false;
    RewardManager::Instance().AwardData({5, 5, 5});
    // The count is a running total, so staying at 1 means that this win added no vibration.
    EXPECT_EQ(mDevice->Calls().size(), 1u);

    RewardManager::Instance().AwardData({5, 5, 4});
    EXPECT_EQ(mDevice->Calls().size(), 1u) << "a loss is silent";
}

TEST_F(RewardManagerTest, SecondSpinIsOfferedAtMostEverySecondLossAndNeverInPartyTime) {
    RewardManager& reward = RewardManager::Instance();
    engine::SceneObject* popup = mEngine->FindAny("pop_slotAgain");
    // Whether this result opens the second-spin popup (closed again before the next).
    auto offers = [&](const std::vector<int>& hand) {
        reward.AwardData(hand);
        const bool opened = Opened("pop_slotAgain");
        // The opening animation is stopped before the scale is reset; a tween still running would
        // scale the popup up again and spoil the next reading.
        engine::Tweens::KillAll(*popup);
        popup->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
        return opened;
    };
    const std::vector<int> loss = {1, 2, 3};
    // SlotsAgain is the memory between results: a loss that finds it false makes the offer and
    // sets it, and a loss that finds it true clears it without an offer. Losses in a row therefore
    // alternate between offer and no offer.
    EXPECT_TRUE(offers(loss)) << "the first loss makes the offer";
    EXPECT_TRUE(GameData::SlotsAgain);
    EXPECT_FALSE(offers(loss)) << "the second in a row does not";
    EXPECT_FALSE(GameData::SlotsAgain);
    EXPECT_TRUE(offers(loss)) << "the third does again";
    EXPECT_FALSE(offers({4, 4, 4}));
    EXPECT_FALSE(GameData::SlotsAgain) << "a win clears it";
    EXPECT_TRUE(offers(loss)) << "so the next loss offers again";

    // The last loss left the flag true, which alone would hold back the next offer. Clearing it
    // makes party time the only reason for the refusal.
    GameData::SlotsAgain = false;
    GameData::PartyTimeTigger = true;
    EXPECT_FALSE(offers(loss)) << "never during party time";
    EXPECT_FALSE(GameData::SlotsAgain);
}

TEST_F(RewardManagerTest, AShortHandPaysNothingAndMakesNoOffer) {
    // Three 9s would owe three small balls, so these hands show that one or two matching codes are
    // not taken for a win. The empty hand must also be accepted without reading a first code, and
    // none of them counts as a loss that earns an offer.
    for (const std::vector<int>& hand : {std::vector<int>{}, std::vector<int>{9}, std::vector<int>{9, 9}}) {
        RewardManager::Instance().AwardData(hand);
        EXPECT_FALSE(GameData::SlotsAgain);
        EXPECT_EQ(SmallOwed(), 0);
        EXPECT_FALSE(Playing("slotWin"));
    }
}

} // namespace
