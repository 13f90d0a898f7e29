// The popup base on the shipped game screen: the open and close animations, the delayed "noThanks"
// and the interstitial offer it makes, and the full-screen variant of the zodiac panel.
#include "game/ui/EffTipsAnim.h"
#include "game/ui/FreeGift.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/MakeFullEffTipsAnim.h"
#include "game/ui/PopOpps.h"
#include "tests/game/ui/GameScreenFixture.h"

#include <algorithm>
#include <string>

namespace {

// Plays popups on simulated time and compares scale, group alpha, backdrop and label with what
// each moment of the animation should give. Each test calls the inherited Begin before it uses
// mManager or looks up an object, then alternates popup calls or taps with RunSeconds. The helpers
// start from a popup's object name, and the interstitial checks read the list of reported events.
// Counters in GameData and the report list carry on through a test, so those checks mostly work
// with differences.
class EffTipsAnimTest : public uitest::GameScreenFixture {
protected:
    // The backdrop is an object of its own, found by suffix: "pop_opps" gives "pop_opps_bg".
    engine::Image& Backdrop(const std::string& popup) {
        return *Find(popup + "_bg").GetComponent<engine::Image>();
    }
    float NoThanksAlpha(const std::string& popup) {
        return Find(popup).FindChild("noThanks/Text")->GetComponent<engine::Text>()->GetColor().a;
    }
    // Counts over all reports so far; a test that wants only the new ones has to compare with an
    // earlier size.
    int Count(const std::string& event) const {
        const auto names = Reported();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }
};

} // namespace

TEST_F(EffTipsAnimTest, APopupPopsInWithAnOvershootAndShrinksToNothingWhenClosed) {
    Begin();
    engine::SceneObject& popup = Find("pop_opps");
    EXPECT_FLOAT_EQ(Scale(popup), 0.0f) << "popups start closed";
    EXPECT_FLOAT_EQ(Alpha(popup), 0.0f);
    EXPECT_FALSE(Backdrop("pop_opps").RaycastTarget()) << "a closed popup's backdrop lets taps through";

    int opened = 0;
    int closed = 0;
    PopOpps& opps = *mManager->popOpps;
    // The callbacks only count, so one that runs twice fails just as one that never runs.
    opps.Init([&opened] { ++opened; }, [&closed] { ++closed; });
    opps.PlayInAnim();
    // No frame has run yet: PlayInAnim sets the flag and the backdrop within the call, while the
    // scale needs frames to grow.
    EXPECT_TRUE(opps.ifFadeInOver);
    EXPECT_FLOAT_EQ(Backdrop("pop_opps").GetColor().a, 0.5f);
    EXPECT_TRUE(Backdrop("pop_opps").RaycastTarget());
    // The overshoot is over by the end of the run, so the largest scale has to be collected frame
    // by frame.
    float peak = 0.0f;
    for (int frame = 0; frame < 45; ++frame) { // 0.75 s
        mEngine.RunFrame(kFrame);
        peak = std::max(peak, Scale(popup));
    }
    EXPECT_GT(peak, 1.1f) << "it overshoots to 1.15";
    EXPECT_NEAR(Scale(popup), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(Alpha(popup), 1.0f);
    EXPECT_EQ(opened, 1);

    opps.PlayOutAnim();
    EXPECT_FALSE(opps.ifFadeInOver);
    RunSeconds(0.05);
    EXPECT_GT(Scale(popup), 1.0f) << "it swells before it shrinks";
    RunSeconds(0.35);
    EXPECT_FLOAT_EQ(Scale(popup), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(popup), 0.0f);
    EXPECT_FLOAT_EQ(Backdrop("pop_opps").GetColor().a, 0.0f);
    EXPECT_FALSE(Backdrop("pop_opps").RaycastTarget());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(popup.ActiveSelf()) << "a closed popup stays in the scene";
}

TEST_F(EffTipsAnimTest, ReopeningWhileItClosesLeavesThePopupOpen) {
    Begin();
    engine::SceneObject& popup = Find("pop_score");
    mManager->pop_score->PlayInAnim();
    RunSeconds(0.7);
    mManager->pop_score->PlayOutAnim();
    // 0.1 s falls in the middle of the close. Were the close to run on after the reopening, its
    // end would bring scale, alpha and backdrop back to zero.
    RunSeconds(0.1);
    mManager->pop_score->PlayInAnim();
    RunSeconds(0.8);
    EXPECT_NEAR(Scale(popup), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(Alpha(popup), 1.0f);
    EXPECT_FLOAT_EQ(Backdrop("pop_score").GetColor().a, 0.5f);
}

TEST_F(EffTipsAnimTest, NoThanksClosesOnlyOnceItsLabelHasFadedIn) {
    Begin();
    engine::SceneObject& popup = Find("pop_opps");
    engine::SceneObject& noThanks = *popup.FindChild("noThanks");
    // A global count, so the checks compare with its value here and not with a fixed number.
    const int before = GameData::noThanksTime;
    mManager->popOpps->PlayInAnim();
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(NoThanksAlpha("pop_opps"), 0.0f) << "the label is hidden at first";
    // The tap comes 0.7 s after opening and the check 1.2 s after, which leaves a wrongly started
    // close time to show.
    Tap(noThanks);
    RunSeconds(0.5);
    EXPECT_NEAR(Scale(popup), 1.0f, 1e-3) << "a tap within 1.5 s of opening does nothing";
    EXPECT_EQ(GameData::noThanksTime, before);

    RunSeconds(0.5); // 1.7 s after opening
    EXPECT_GT(NoThanksAlpha("pop_opps"), 0.0f);
    EXPECT_LT(NoThanksAlpha("pop_opps"), 1.0f) << "the label fades in over a second";
    // The fade has begun but not ended, and the tap already counts; full opacity is not required.
    Tap(noThanks);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(popup), 0.0f);
    EXPECT_EQ(GameData::noThanksTime, before + 1);
    EXPECT_EQ(Count("insert_not_play"), 1) << "no interstitial rule is configured";
    EXPECT_EQ(Count("insert_not_loaded") + Count("insert_play"), 0);
}

TEST_F(EffTipsAnimTest, EachNoThanksMakesExactlyOneInterstitialReport) {
    Begin();
    // The welcome gift was claimed before: closing the redemption popup offers nothing more.
    mEngine.Settings().SetInt(FreeGift::kFirstGiveKey, 1);
    // The rule of the configuration: -1 never offers an advert, 100 always does.
    struct Case {
        int rate;
        const char* report;
    };
    const Case cases[] = {{-1, "insert_not_play"}, {100, "insert_not_loaded"}};
    for (const Case& c : cases) {
        ConfigData::Instance().closeCount = {1000};
        ConfigData::Instance().insertAdRate = {c.rate};
        // Taken anew for each case, since the case before has left its own report in the list.
        const auto before = Reported().size();
        mManager->pop_redeem->PlayInAnim();
        // Just past the 1.5 s during which taps are ignored.
        RunSeconds(1.6);
        Tap(*Find("pop_redeem").FindChild("noThanks"));
        const auto names = Reported();
        ASSERT_EQ(names.size(), before + 1) << c.report;
        EXPECT_EQ(names.back(), c.report);
        // Lets the close finish, so that the next case opens a closed popup.
        RunSeconds(0.4);
    }
}

TEST_F(EffTipsAnimTest, TheZodiacPanelScalesInAndOutInATenthOfASecondAndClearsTheNewMarks) {
    Begin();
    engine::SceneObject& panel = Find("zodiac");
    ASSERT_NE(mManager->pop_theZodiac.Get(), nullptr);
    mManager->OnZodiacClick();
    RunSeconds(0.12);
    EXPECT_FLOAT_EQ(Scale(panel), 1.0f);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::GroupAlpha(panel), 1.0f)
        << "it only scales, so it must not start faded";
    EXPECT_FALSE(mManager->pop_theZodiac->ifFadeInOver) << "its noThanks closes it at once";

    // Twelve marks are set by hand so that their clearing can be seen; the list must keep its
    // length, with each entry 0.
    GameData::redTipsList.assign(12, 1);
    mManager->pop_theZodiac->PlayOutAnim();
    RunSeconds(0.12);
    EXPECT_FLOAT_EQ(Scale(panel), 0.0f);
    EXPECT_EQ(GameData::redTipsList, std::vector<int>(12, 0));
}
