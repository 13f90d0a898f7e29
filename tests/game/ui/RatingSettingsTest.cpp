// The rating and settings popups on the shipped game screen.
#include "game/ui/PopScore.h"
#include "game/ui/PopSetting.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/state/GameSaveData.h"
#include "game/table/AudioManager.h"
#include "game/ui/GuideJackpot.h"
#include "tests/game/ui/GameScreenFixture.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace {

// The popups' inner parts are reached by path below the popup, so equal child names in different
// popups do not clash.
class RatingSettingsTest : public uitest::GameScreenFixture {
protected:
    // Adds up the lit overlays without checking which stars they belong to, so 4 means four lit
    // stars anywhere in the row.
    int LitStars() {
        int lit = 0;
        for (int i = 0; i < PopScore::kStarCount; ++i) {
            lit +=
                Find("pop_score").FindChild("stardark" + std::to_string(i) + "/stardark_light")->ActiveSelf()
                    ? 1
                    : 0;
        }
        return lit;
    }
    // Takes the star as a player counts it, from 1, while the objects are numbered from 0:
    // TapStar(5) presses btn_stardark4.
    void TapStar(int k) { Tap(*Find("pop_score").FindChild("btn_stardark" + std::to_string(k - 1))); }
    engine::SceneObject& Child(const char* popup, const char* path) { return *Find(popup).FindChild(path); }
};

} // namespace

TEST_F(RatingSettingsTest, TheRatingPopupOpensOnceAtItsDropCount) {
    Begin();
    // Two drops short of the limit. The first request leaves the count one below it, the second
    // reaches it and opens the popup, and the third goes past it, which must not open the popup
    // again.
    GameData::dropNormalBallCount = GameConstData::ShowScoreDropBall - 2;
    GameSaveData::Instance().RequestTotalDropBall();
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(Scale(Find("pop_score")), 0.0f);
    GameSaveData::Instance().RequestTotalDropBall();
    RunSeconds(0.7);
    EXPECT_NEAR(Scale(Find("pop_score")), 1.0f, 1e-3);
    EXPECT_EQ(LitStars(), 0);
    mManager->pop_score->PlayOutAnim();
    RunSeconds(0.4);
    GameSaveData::Instance().RequestTotalDropBall();
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(Scale(Find("pop_score")), 0.0f) << "it does not come back";
}

TEST_F(RatingSettingsTest, SubmittingWithoutAStarLeavesTheRatingOpenAndFewerStarsAreOnlyLogged) {
    testsupport::LogCapture log;
    Begin();
    mManager->pop_score->PlayInAnim();
    RunSeconds(0.7);
    // No star is lit at this point, so the popup must still be at full scale after the time a
    // close would take.
    Tap(Child("pop_score", "btn_submit"));
    RunSeconds(0.4);
    EXPECT_NEAR(Scale(Find("pop_score")), 1.0f, 1e-3);

    // Going from four stars to one shows that a lower choice also puts out the stars above it.
    TapStar(4);
    EXPECT_EQ(LitStars(), 4);
    TapStar(1);
    EXPECT_EQ(LitStars(), 1);
    Tap(Child("pop_score", "btn_submit"));
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(Find("pop_score")), 0.0f);
    // The two log texts say "rating: 1" and "no comment filled in". They are matched literally, so
    // rewording them in the popup breaks this test.
    EXPECT_TRUE(log.Contains("评分:1"));
    EXPECT_TRUE(log.Contains("未填写评论"));
    EXPECT_EQ(mDevice->CountCalls("OpenUrl"), 0u);
}

TEST_F(RatingSettingsTest, TheFifthStarOpensTheStorePageAndClosesTheRating) {
    GameConstData::AppPackage = "com.example.velmoor";
    Begin();
    mManager->pop_score->PlayInAnim();
    RunSeconds(0.7);
    // No submit follows: the fifth star alone opens the page and closes the popup.
    TapStar(5);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(Find("pop_score")), 0.0f);
    // Must hold before the next check, which takes the last recorded call and needs one to exist.
    // That check also requires the page to be the latest thing asked of the device.
    ASSERT_EQ(mDevice->CountCalls("OpenUrl"), 1u);
    EXPECT_EQ(mDevice->Calls().back().argument,
              "https://play.google.com/store/apps/details?id=com.example.velmoor");

    testsupport::LogCapture log;
    // With an empty package the call is made directly. The count staying at 1 shows that it stops
    // before reaching the device and leaves only a log line.
    GameConstData::AppPackage.clear();
    PopScore::RateToGooglePlayStore(GameConstData::AppPackage, PopScore::kMarketPackage);
    EXPECT_EQ(mDevice->CountCalls("OpenUrl"), 1u) << "without a package there is no page to open";
    EXPECT_TRUE(log.Contains("no application package is configured"));
}

TEST_F(RatingSettingsTest, TheSoundSwitchMutesAndUnmutesTheAudioManager) {
    // Created before Begin(), whose first frame also runs the audio manager; only after that is
    // Instance expected to point to it.
    AudioManager* audio = mEngine.CreateObject("AudioManager")->AddComponent<AudioManager>();
    Begin();
    ASSERT_EQ(AudioManager::Instance, audio);
    mManager->OnSettingClick();
    auto& setting = *Find("pop_setting").GetComponent<PopSetting>();

    // Tapped twice on purpose: a switch that merely toggled would be on again after the second
    // tap.
    Tap(Child("pop_setting", "btn_music/btn_close"));
    Tap(Child("pop_setting", "btn_music/btn_close"));
    EXPECT_FALSE(setting.musicOpen);
    EXPECT_TRUE(audio->stopPlayAllSound);
    // The knob and the background are separate objects, so each has to change along with the
    // state.
    EXPECT_FALSE(Child("pop_setting", "btn_music/btn_open_cirle").ActiveSelf());
    EXPECT_TRUE(Child("pop_setting", "btn_music/btn_close_cirle").ActiveSelf());
    EXPECT_TRUE(Child("pop_setting", "btn_music/bg_close").ActiveSelf());

    Tap(Child("pop_setting", "btn_music/btn_open"));
    EXPECT_TRUE(setting.musicOpen);
    EXPECT_FALSE(audio->stopPlayAllSound);
    EXPECT_TRUE(Child("pop_setting", "btn_music/btn_open_cirle").ActiveSelf());
    EXPECT_FALSE(Child("pop_setting", "btn_music/bg_close").ActiveSelf());
}

TEST_F(RatingSettingsTest, TheVibrationSwitchSetsTheShakeStateAndVibratesWhenSwitchedOn) {
    Begin();
    mManager->OnSettingClick();
    // The test needs vibration to be on at the start. The guard restores this static afterwards.
    EXPECT_TRUE(GameData::shakeState);
    Tap(Child("pop_setting", "btn_shake/btn_close"));
    EXPECT_FALSE(GameData::shakeState);
    EXPECT_TRUE(Child("pop_setting", "btn_shake/bg_close").ActiveSelf());
    // Switching off must not vibrate; only the change to on gives that feedback.
    EXPECT_EQ(mDevice->CountCalls("Vibrate"), 0u);
    Tap(Child("pop_setting", "btn_shake/btn_open"));
    Tap(Child("pop_setting", "btn_shake/btn_open"));
    EXPECT_TRUE(GameData::shakeState);
    EXPECT_EQ(mDevice->CountCalls("Vibrate"), 1u) << "a second tap on an open switch does nothing";
}

TEST_F(RatingSettingsTest, TheHelpButtonsShowTheGuidesAndNoThanksHidesTheSettings) {
    Begin();
    mManager->OnSettingClick();
    Tap(Child("pop_setting", "btn_jackpot"));
    EXPECT_TRUE(Find("guide_jackpot").ActiveSelf());
    // Opening the guide from the settings sets this flag, which the manager's own guide reference
    // must show too.
    EXPECT_TRUE(mManager->guideJackpot->ifInitiative);
    // Hidden by hand, so that the guide does not cover the next button to be tapped.
    Find("guide_jackpot").SetActive(false);
    Tap(Child("pop_setting", "btn_partytime"));
    EXPECT_TRUE(Find("guide_partyTime").ActiveSelf());
    Find("guide_partyTime").SetActive(false);

    // Differs from popups such as pop_opps, whose label starts at alpha 0 and ignores early taps.
    EXPECT_FLOAT_EQ(Child("pop_setting", "noThanks/Text").GetComponent<engine::Text>()->GetColor().a, 1.0f)
        << "its way out is visible at once";
    // The tap runs a single frame, so the check after it leaves no time for a closing animation.
    Tap(Child("pop_setting", "noThanks"));
    EXPECT_FALSE(Find("pop_setting").ActiveSelf()) << "the settings close at once, without a fade";
}
