// The game screen's controller on the shipped screen: start-up binding, the stored lamp count and the
// light button, the count-down displays and the balance credits.
#include "game/ui/PopManager.h"

#include "engine/ui/Image.h"
#include "game/state/Emun.h"
#include "game/state/GameSaveData.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/FreeGift.h"
#include "tests/game/ui/GameScreenFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Runs the game screen's controller and reads the outcome from what it drives: texts, fills,
// active flags, stored settings and the balances in GameData. The fixture tests call Begin before
// they use mManager, and the count-down tests set their durations in GameConstData before that.
// The lamp-count test builds an engine per case instead, because its stored value has to be in the
// settings before the controller starts. Balances and lamp count are globals, so tests that depend
// on them write them first.
class PopManagerTest : public uitest::GameScreenFixture {};

} // namespace

TEST_F(PopManagerTest, StartFindsEveryPartOfTheScreenAndHidesWhatStartsHidden) {
    // Has to exist before Begin, or the warnings logged during start-up would be missed.
    testsupport::LogCapture log;
    Begin();
    for (const std::string& line : log.Of(engine::LogLevel::Warning)) {
        // Only warnings with this text fail the test; others may appear.
        EXPECT_EQ(line.find("game screen:"), std::string::npos) << line;
    }
    for (const char* popup : {"pop_smallBall", "pop_boost", "pop_redeem", "pop_light", "pop_partyTime",
                              "pop_slotAgain", "pop_setting", "pop_offline", "pop_score"}) {
        EXPECT_NE(Find(popup).GetComponent<EffTipsAnim>(), nullptr) << popup;
    }
    EXPECT_TRUE(mManager->pop_theZodiac && mManager->popOpps && mManager->freeGift &&
                mManager->zodiacCollect);
    EXPECT_TRUE(mManager->btnGCButtonBase && mManager->btnDollarButtonBase && mManager->btnLotteryButtonBase);
    for (const char* hidden :
         {"pop_setting", "ios_gc", "btn_boost_mask", "btn_sphere_mask", "btn_light_mask", "jackpotPanel",
          "skeleton_hand", "skeleton_sphere_hand", "skeleton_boost_hand", "skeleton_light_hand",
          "guide_redeem", "guide_give", "guide_jackpot", "guide_partyTime", "btn_light"}) {
        EXPECT_FALSE(Find(hidden).ActiveSelf()) << hidden;
    }
    EXPECT_EQ(mManager->gcText->GetText(), "0") << "the buttons show the restored balances";
    EXPECT_EQ(mManager->dollarText->GetText(), "0.00");
}

TEST(PopManagerLampCount, AStoredCountAbove8IsResetAndTheLightButtonFollowsTheCount) {
    struct Case {
        int stored;
        // Expected in GameData and in the settings alike, so a reset must also be written back.
        int restored;
        // Holds for the button and for its pointing hand, which appear and vanish together.
        bool buttonShown;
    };
    // 9 is what an interrupted party time leaves; anything else above 8 (or below 0) is damage.
    const Case cases[] = {{0, 0, false}, {5, 5, false},  {6, 6, true},  {8, 8, true},
                          {9, 0, false}, {12, 0, false}, {-3, 0, false}};
    for (const Case& c : cases) {
        // Locals are destroyed in reverse order: the engine goes first, then its data folder, and
        // this guard last.
        uitest::GameScreenStateGuard guard;
        testsupport::TempDir data;
        engine::Engine engine(
            engine::EngineOptions{data.Str(), "", 1, {engine::RegisterEngineTypes, RegisterGameTypes}});
        // Stored before the manager exists, because its start-up in the first frame is what is
        // tested. A stored 12 must then read 0 in both places, with the button hidden.
        engine.Settings().SetInt("PartyTimeLightCount", c.stored);
        engine::SceneObject* canvas = engine.InstantiatePrefab("ui/GameCanvas");
        ASSERT_NE(canvas, nullptr);
        PopManager* manager = engine.CreateObject("Velmoor")->AddComponent<PopManager>();
        Velmoor::popManager = manager;
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(GameData::PartyTimeLightCount, c.restored) << "stored " << c.stored;
        EXPECT_EQ(engine.Settings().GetInt("PartyTimeLightCount"), c.restored) << "stored " << c.stored;
        EXPECT_EQ(manager->btnLight->ActiveSelf(), c.buttonShown) << "stored " << c.stored;
        EXPECT_EQ(manager->skeleton_light_hand->ActiveSelf(), c.buttonShown) << "stored " << c.stored;
    }
}

TEST_F(PopManagerTest, TheLightButtonShowsFromSixLampsAndHidesWhenPartyTimeStarts) {
    Begin();
    for (int lamps = 0; lamps <= 8; ++lamps) {
        GameData::PartyTimeLightCount = lamps;
        mManager->LightBtnState();
        EXPECT_EQ(mEngine.Settings().GetInt("PartyTimeLightCount"), lamps);
        // Takes the threshold from the constant, so this check follows a change to it; the table
        // of stored counts has its limits written out and would not.
        EXPECT_EQ(mManager->btnLight->ActiveSelf(), lamps >= GameConstData::PartTimeLightBtnShow) << lamps;
        EXPECT_EQ(mManager->skeleton_light_hand->ActiveSelf(), mManager->btnLight->ActiveSelf());
    }
    // The loop ends at 8 lamps, so button and hand are visible at this point and hiding them is a
    // real change.
    mManager->HideLight();
    EXPECT_FALSE(mManager->btnLight->ActiveSelf());
    EXPECT_FALSE(mManager->skeleton_light_hand->ActiveSelf());
}

TEST_F(PopManagerTest, TheLightCountDownShowsTenAtOnceReachesZeroAndHidesAfterElevenSeconds) {
    // The display starts one below the duration: 11 s show 10 down to 0, and the 0 stays for the
    // last second before the display hides.
    GameConstData::LightTime = 11.0f;
    Begin();
    engine::SceneObject& display = *mManager->lightTimeDown;
    engine::Image& fill = *mManager->lightTimeImage;
    mManager->TiggerLight();
    mEngine.RunFrame(kFrame);
    EXPECT_TRUE(display.ActiveSelf());
    EXPECT_EQ(TextOf("light_text_num"), "10");
    RunSeconds(5.0);
    EXPECT_EQ(TextOf("light_text_num"), "5");
    // 5 of the 11 s have passed, which leaves 6. The tolerance of 0.02 is about 0.2 s and covers
    // the single frame run before.
    EXPECT_NEAR(fill.FillAmount(), 6.0f / 11.0f, 0.02f) << "the fill runs down smoothly";
    RunSeconds(5.0);
    EXPECT_EQ(TextOf("light_text_num"), "0");
    EXPECT_TRUE(display.ActiveSelf());
    // 5 + 5 + 1 s, plus that first frame, takes the total just past 11 s.
    RunSeconds(1.0);
    EXPECT_FALSE(display.ActiveSelf());
    EXPECT_EQ(TextOf("light_text_num"), "0");
}

TEST_F(PopManagerTest, ARestartedExtraBallCountDownStillTicksOncePerSecond) {
    GameConstData::SphereTime = 11.0f;
    Begin();
    mManager->AddSphere();
    RunSeconds(3.0);
    EXPECT_EQ(TextOf("sphere_text_num"), "7");
    // Restarts while the first count-down is still at 7, so the old one has to be replaced rather
    // than joined.
    mManager->AddSphere();
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(TextOf("sphere_text_num"), "10");
    RunSeconds(4.0);
    // 10 less four ticks. A first count-down still running beside the second would take off about
    // eight and leave 2.
    EXPECT_EQ(TextOf("sphere_text_num"), "6") << "one tick per second, not two";
    // 4 + 7 s after the restart make the full 11; time from before the restart does not count.
    RunSeconds(7.0);
    EXPECT_FALSE(mManager->sphereTimeDown->ActiveSelf());
}

TEST_F(PopManagerTest, TheBoostMaskFillFollowsTheBoostTimeLeft) {
    GameConstData::BoostTime = 31.0f;
    Begin();
    BoostManager::Instance().curMaskTime = 31.0f;
    mManager->GameUIDownTime(mManager->boostTimeDown, mManager->boostTimeDownText, true, 31.0f);
    EXPECT_EQ(mManager->boostTimeDownText->GetText(), "31");
    RunSeconds(15.5);
    // 15.5 of 31 s are left, hence one half; the tolerance of 0.01 is about 0.3 s.
    EXPECT_NEAR(mManager->boostTimeImage->FillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(mManager->boostTimeDownText->GetText(), "31") << "the boost manager writes its own number";
    // With false the call hides the display but still writes the time, keeping the fraction of
    // 2.5, whereas 31.0 was shown as "31".
    mManager->GameUIDownTime(mManager->boostTimeDown, mManager->boostTimeDownText, false, 2.5f);
    EXPECT_FALSE(mManager->boostTimeDown->ActiveSelf());
    EXPECT_EQ(mManager->boostTimeDownText->GetText(), "2.5");
}

TEST_F(PopManagerTest, AwardsCreditTheirBalanceAndItsButton) {
    Begin();
    GameData::GCAmount = 40;
    // Dollars are held in cents, so 1234 is shown as "12.34".
    GameData::DollarAmount = 1234;
    GameData::LotteryAmount = 7;
    // Carries balances written straight into GameData over to the texts of the buttons.
    mManager->GameDataRecovery();
    EXPECT_EQ(mManager->gcText->GetText(), "40");
    EXPECT_EQ(mManager->dollarText->GetText(), "12.34");
    EXPECT_EQ(mManager->lotteryText->GetText(), "7");

    struct Case {
        Emun::AwardType type;
        int amount;
        int gc, dollars, lottery;
        const char *gcShown, *dollarShown, *lotteryShown;
    };
    // The rows depend on their order, as each goes on from the balances the one before left: 1234
    // + 150 = 1384 dollars' cents stay in the later rows. SMALLBALL and JP change none of the
    // three balances.
    const Case cases[] = {
        {Emun::AwardType::GC, 5, 45, 1234, 7, "45", "12.34", "7"},
        {Emun::AwardType::DOLLAR, 150, 45, 1384, 7, "45", "13.84", "7"},
        {Emun::AwardType::INTEGRAL, 300, 45, 1384, 307, "45", "13.84", "307"},
        {Emun::AwardType::SMALLBALL, 9, 45, 1384, 307, "45", "13.84", "307"},
        {Emun::AwardType::JP, 9, 45, 1384, 307, "45", "13.84", "307"},
    };
    for (const Case& c : cases) {
        mManager->CheckSlotsAwardState(c.type, c.amount);
        EXPECT_EQ(GameData::GCAmount, c.gc);
        EXPECT_EQ(GameData::DollarAmount, c.dollars);
        EXPECT_EQ(GameData::LotteryAmount, c.lottery);
        EXPECT_EQ(mManager->gcText->GetText(), c.gcShown);
        EXPECT_EQ(mManager->dollarText->GetText(), c.dollarShown);
        EXPECT_EQ(mManager->lotteryText->GetText(), c.lotteryShown);
    }
}

TEST_F(PopManagerTest, TheDollarButtonNeverShowsMoreThan199Point99) {
    Begin();
    GameData::DollarAmount = 15000;
    mManager->GameDataRecovery();
    EXPECT_EQ(mManager->dollarText->GetText(), "150.00");
    // 15000 + 5000 = 20000 cents would read "200.00", one cent over the limit, so the text stops
    // while the balance goes on.
    mManager->CheckSlotsAwardState(Emun::AwardType::DOLLAR, 5000);
    EXPECT_EQ(mManager->dollarText->GetText(), "199.99");
    EXPECT_EQ(GameData::DollarAmount, 20000) << "the balance itself is not capped";
}

TEST_F(PopManagerTest, CreditsStopAtEachBalancesCapInsteadOfWrapping) {
    Begin();
    struct Case {
        Emun::AwardType type;
        // Refers to the live balance in GameData, so the loop can set it and read back what the
        // award made of it.
        int& balance;
        int cap;
        const char* key;
    };
    const Case cases[] = {
        {Emun::AwardType::DOLLAR, GameData::DollarAmount, GameSaveData::kMaxDollarAmount, "DollarAmount"},
        {Emun::AwardType::GC, GameData::GCAmount, GameSaveData::kMaxGCAmount, "GCAmount"},
        {Emun::AwardType::INTEGRAL, GameData::LotteryAmount, GameSaveData::kMaxLotteryAmount,
         "LotteryAmount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Near the top of an int: a plain sum would wrap negative and be saved as such.
        c.balance = std::numeric_limits<int>::max() - 100;
        // The plain sum would pass the largest int by 900.
        mManager->CheckSlotsAwardState(c.type, 1000);
        EXPECT_EQ(c.balance, c.cap);
        // The ordinary case: with 10 to go, 990 of the 1000 are dropped and the balance ends
        // exactly at the cap.
        c.balance = c.cap - 10;
        mManager->CheckSlotsAwardState(c.type, 1000);
        EXPECT_EQ(c.balance, c.cap);
        c.balance = 0;
    }
}

TEST_F(PopManagerTest, ButtonTapsOpenTheirPopups) {
    Begin();
    // The welcome gift was claimed before: closing the redemption popup offers nothing more.
    mEngine.Settings().SetInt(FreeGift::kFirstGiveKey, 1);
    struct Case {
        const char* button;
        const char* popup;
    };
    const Case cases[] = {{"btn_boost", "pop_boost"},
                          {"btn_sphere", "pop_smallBall"},
                          {"btn_money", "pop_redeem"},
                          {"btn_zodiac", "zodiac"}};
    for (const Case& c : cases) {
        Tap(Find(c.button));
        RunSeconds(0.7);
        EXPECT_NEAR(Scale(Find(c.popup)), 1.0f, 1e-3) << c.button;
        // Closed before the next tap, since an open popup's backdrop takes taps; the 0.4 s let the
        // close finish.
        Find(c.popup).GetComponent<EffTipsAnim>()->PlayOutAnim();
        RunSeconds(0.4);
    }
    const auto names = Reported();
    // Searched for anywhere in the list, because the other popups may report events as well.
    EXPECT_NE(std::find(names.begin(), names.end(), "deem_ui_show"), names.end());

    // Unlike the popups above, which wait at scale zero, this one starts inactive, so the tap is
    // checked by its active flag.
    Tap(Find("btn_setting"));
    EXPECT_TRUE(Find("pop_setting").ActiveSelf());
}
