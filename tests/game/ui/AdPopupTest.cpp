// The advert popups on a cut-down game screen: what each pays after a rewarded advert, and what the
// advert's other endings leave behind.
#include "game/ui/ADPop.h"

#include "engine/core/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopSmallBall.h"
#include "tests/game/ui/RewardScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using rewardtest::RewardScreen;

namespace {

// This report carries no popup prefix, so the tests ask for it by name next to the popup's own
// prefix to see both in one ordered list.
constexpr const char* kRewardReported = "rewarded_video_received_reward";

// One row for each popup, so the same steps can run over all of them.
struct PopupCase {
    const char* prefab;
    const char* prefix;
    /// Seconds from the advert's payout to the prize.
    double delay;
    // A function and not a value, because the state has to be read again after the advert has run.
    std::function<bool()> granted;
};

// Each check reads the game state its popup changes. The slot check tests the manager pointer
// first, as it may be null. The extra-ball check expects a count of exactly 29, so it depends on
// the count the screen starts with; its prize is also the one that comes without a delay.
std::vector<PopupCase> Popups() {
    return {
        {"pop_boost", "boost_", 1.0, [] { return GameData::BoostTigger; }},
        {"pop_light", "light_", 1.0, [] { return GameData::PartyTimeLightCount == 1; }},
        {"pop_slotAgain", "slot_again_", 1.0,
         [] { return Velmoor::ballTriggerAwardManager && Velmoor::ballTriggerAwardManager->slotsTime > 0; }},
        {"pop_partyTime", "party_time_", 0.5,
         [] { return GameData::PartyTimeTigger && GameData::PartytimeAgain; }},
        {"pop_smallBall", "recover_ball_", 0.0, [] { return GameData::surplusAddBallCount == 29; }},
    };
}

// The last two endings are produced by the mediation settings. Watched and ClosedEarly share the
// same settings and differ in that the test closes the advert itself.
enum class Ending { Watched, ClosedEarly, FailedToDisplay, NoneLoaded };

struct EndingCase {
    const char* name;
    Ending ending;
};

// The shares are either 0 or 1, so loading and display succeed or fail for certain and no case
// hangs on chance. The short times keep load, advert and prize inside the spans the tests run.
engine::MediationKnobs KnobsFor(Ending ending) {
    engine::MediationKnobs knobs;
    knobs.loadLatency = 0.1f;
    knobs.advertLength = 0.5f;
    knobs.fillRate = ending == Ending::NoneLoaded ? 0.0f : 1.0f;
    knobs.displayFailureShare = ending == Ending::FailedToDisplay ? 1.0f : 0.0f;
    return knobs;
}

// A prefab that isn't found gives null and no animation is started, so callers assert the result
// before using it.
ADPop* OpenPopup(RewardScreen& screen, const char* prefab) {
    ADPop* popup = screen.Get<ADPop>(prefab);
    if (popup != nullptr) {
        popup->PlayInAnim();
    }
    return popup;
}

// The x scale serves as the measure of the popup's state: 1 when fully open, 0 when closed.
float Scale(const ADPop& popup) {
    return popup.Object().GetTransform().LocalScale().x;
}

} // namespace

// Five popups with four endings make twenty runs, each on a new screen, so a prize granted in one
// run can't pass for a prize in the next.
TEST(AdPopup, PaysItsPrizeOnlyAfterAWatchedAdvertAndReportsEachStep) {
    const std::vector<EndingCase> endings = {{"watched", Ending::Watched},
                                             {"closed before the reward", Ending::ClosedEarly},
                                             {"failed to display", Ending::FailedToDisplay},
                                             {"no advert loaded", Ending::NoneLoaded}};
    for (const PopupCase& popupCase : Popups()) {
        for (const EndingCase& endingCase : endings) {
            SCOPED_TRACE(std::string(popupCase.prefab) + ", " + endingCase.name);
            RewardScreen screen(KnobsFor(endingCase.ending), {popupCase.prefab});
            ADPop* popup = OpenPopup(screen, popupCase.prefab);
            ASSERT_NE(popup, nullptr);
            engine::SceneObject* show = popup->showGo.Get(popup->Object());
            engine::SceneObject* loading = popup->loadingGo.Get(popup->Object());
            ASSERT_NE(show, nullptr);
            ASSERT_NE(loading, nullptr);
            const bool expectsAdvert = endingCase.ending != Ending::NoneLoaded;
            // The button group appears once an advert is ready; until then the loading face stands in.
            EXPECT_EQ(screen.RunUntil([show] { return show->ActiveSelf(); }, 2.0), expectsAdvert);
            // Exactly one of the two faces is active, whichever way the wait above ended.
            EXPECT_NE(loading->ActiveSelf(), expectsAdvert);
            screen.Run(0.6); // the popup has opened and its "noThanks" label is on its way

            // The tap is delivered even when no advert was loaded, and it is still reported as a
            // play; the difference lies in the missing payout.
            ASSERT_TRUE(RewardScreen::Click(popup->Object(), "adBtn/Show/button"));
            if (endingCase.ending == Ending::ClosedEarly) {
                ASSERT_TRUE(
                    screen.RunUntil([&] { return !screen.Mediation().ShowingAdUnit().empty(); }, 1.0));
                // Closing has to wait until the advert is on screen and must come before its 0.5 s
                // are over, otherwise there is nothing to close or the reward is already earned.
                screen.Mediation().CloseShowing();
            }
            // Long enough for the slowest case: 0.5 s of advert and 1.0 s of prize delay leave
            // about a second for display and closing.
            screen.Run(2.5);

            const std::string prefix = popupCase.prefix;
            if (endingCase.ending == Ending::Watched) {
                EXPECT_TRUE(popupCase.granted());
                // Comparing the whole list fixes order and number as well: a second play report,
                // or a close report on top of the payout, would fail here.
                EXPECT_EQ(screen.ReportedWith({prefix, kRewardReported}),
                          (std::vector<std::string>{prefix + "open", prefix + "play", kRewardReported}));
                EXPECT_NEAR(Scale(*popup), 0.0f, 1e-4f) << "the popup closes as it pays";
            } else {
                EXPECT_FALSE(popupCase.granted());
                EXPECT_EQ(screen.ReportedWith({prefix, kRewardReported}),
                          (std::vector<std::string>{prefix + "open", prefix + "play"}));
                EXPECT_NEAR(Scale(*popup), 1.0f, 1e-3f) << "the popup stays open";
                EXPECT_TRUE(popup->mCanClick) << "the button works again";
            }
        }
    }
}

// Measures the gap between the reported payout and the first frame in which the prize is visible,
// instead of just checking that it arrives.
TEST(AdPopup, ThePrizeFollowsThePayoutAfterThePopupsDelay) {
    for (const PopupCase& popupCase : Popups()) {
        SCOPED_TRACE(popupCase.prefab);
        RewardScreen screen(KnobsFor(Ending::Watched), {popupCase.prefab});
        ADPop* popup = OpenPopup(screen, popupCase.prefab);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(screen.RunUntil([] { return Corvane::CorvaneAd::HasVideo(); }, 2.0));
        ASSERT_TRUE(RewardScreen::Click(popup->Object(), "adBtn/Show/button"));
        // RunUntil stops as soon as the prize shows, so the screen's clock then stands at the
        // moment of the grant.
        ASSERT_TRUE(screen.RunUntil([&] { return popupCase.granted(); }, 3.0));
        const std::optional<double> paidOut = screen.ReportedAt(kRewardReported);
        ASSERT_TRUE(paidOut.has_value());
        // One and a half frames of tolerance absorb the rounding of a timer to the next frame but
        // not a delay that is two frames off. For boost, a payout at 1.2 s means a prize close to
        // 2.2 s.
        EXPECT_NEAR(screen.Now() - *paidOut, popupCase.delay, 1.5 * rewardtest::kFrame);
    }
}

TEST(AdPopup, NoThanksReportsCloseWhenAnAdvertIsReadyAndAbnormalCloseWhenNot) {
    struct Case {
        const char* name;
        float fillRate;
        const char* closeReport;
    };
    for (const Case& c :
         {Case{"advert ready", 1.0f, "boost_close"}, Case{"no advert", 0.0f, "boost_abnormalClose"}}) {
        SCOPED_TRACE(c.name);
        engine::MediationKnobs knobs = KnobsFor(Ending::Watched);
        // The fill rate is the one setting that differs between the cases, so the change in the
        // close report comes from whether an advert was available.
        knobs.fillRate = c.fillRate;
        RewardScreen screen(knobs, {"pop_boost"});
        ADPop* popup = OpenPopup(screen, "pop_boost");
        ASSERT_NE(popup, nullptr);
        screen.Run(2.0); // past the 1.5 s in which "noThanks" ignores taps
        ASSERT_TRUE(RewardScreen::Click(popup->Object(), "noThanks"));
        screen.Run(0.5);
        EXPECT_EQ(screen.ReportedWith({"boost_", kRewardReported}),
                  (std::vector<std::string>{"boost_open", c.closeReport}));
        EXPECT_NEAR(Scale(*popup), 0.0f, 1e-4f);
        // The repeating check is looked up by name; left running, it would go on working on a
        // popup the player has dismissed.
        EXPECT_FALSE(popup->IsRepeating(ADPop::kCheckBtnState)) << "a closed popup stops looking for adverts";
        EXPECT_FALSE(GameData::BoostTigger);
    }
}

TEST(AdPopup, TwoQuickTapsAskForOneAdvert) {
    engine::MediationKnobs knobs = KnobsFor(Ending::Watched);
    // The advert must outlast the 1.2 s run between the second and the third tap, which the usual
    // 0.5 s would not.
    knobs.advertLength = 2.0f;
    RewardScreen screen(knobs, {"pop_boost"});
    ADPop* popup = OpenPopup(screen, "pop_boost");
    ASSERT_NE(popup, nullptr);
    // The advert turns up after the opening's check, so the once-a-second check is still running when it
    // is asked for.
    ASSERT_TRUE(screen.RunUntil([] { return Corvane::CorvaneAd::HasVideo(); }, 0.9));
    // Without the check still running, the rest of the test would pass without trying the case it
    // is meant for.
    ASSERT_TRUE(popup->IsRepeating(ADPop::kCheckBtnState));
    ASSERT_TRUE(RewardScreen::Click(popup->Object(), "adBtn/Show/button"));
    ASSERT_TRUE(RewardScreen::Click(popup->Object(), "adBtn/Show/button"));
    // Past that check's next run, with the advert still on screen: the check must not re-arm the button.
    screen.Run(1.2);
    // If the advert had already ended, the button could rightly be active again and the third tap
    // would prove nothing.
    ASSERT_FALSE(screen.Mediation().ShowingAdUnit().empty());
    ASSERT_TRUE(RewardScreen::Click(popup->Object(), "adBtn/Show/button"));
    // About 0.8 s of advert and 1.0 s of prize delay remain, so 3 s is enough for the prize and
    // would also let a wrongly queued second advert show up in the call count.
    screen.Run(3.0);
    EXPECT_EQ(screen.Mediation().CallsOf("ShowRewardedAd").size(), 1u);
    EXPECT_EQ(screen.ReportedWith({"boost_play"}), std::vector<std::string>{"boost_play"});
    EXPECT_TRUE(GameData::BoostTigger);
}

TEST(AdPopup, TheExtraBallPopupWithNoneLeftShowsTheNoticeInsteadOfTheButton) {
    struct Case {
        int left;
        const char* shown;
        bool button;
    };
    for (const Case& c : {Case{0, "REMAINING:0", false}, Case{3, "REMAINING:3", true}}) {
        SCOPED_TRACE(c.shown);
        RewardScreen screen(KnobsFor(Ending::Watched), {"pop_smallBall"});
        // Set after the screen is built and before the popup opens, so that the opening shows this
        // count.
        GameData::surplusAddBallCount = c.left;
        // The cast relies on the prefab carrying a PopSmallBall. A null result stays null through
        // it, so the check after it still works.
        auto* popup = static_cast<PopSmallBall*>(OpenPopup(screen, "pop_smallBall"));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->txt_remaining.Get(), nullptr);
        EXPECT_EQ(popup->txt_remaining->GetText(), c.shown);
        // The notice and the button exclude each other: with 0 left the notice shows, with 3 left
        // the button does.
        EXPECT_EQ(popup->nextTime->ActiveSelf(), !c.button);
        EXPECT_EQ(popup->adBtn->ActiveSelf(), c.button);
    }
}

TEST(AdPopup, TheLastExtraBallRewardIsStoredAsNoneLeftNeverBelow) {
    RewardScreen screen(KnobsFor(Ending::Watched), {"pop_smallBall"});
    GameData::surplusAddBallCount = 1;
    ADPop* popup = OpenPopup(screen, "pop_smallBall");
    ASSERT_NE(popup, nullptr);
    // The payout callback is called directly, without an advert, because a second payout can't be
    // reached by tapping. The first call takes the count from 1 to 0 and the second has to leave
    // it there.
    popup->OnAdShowCallback(Corvane::AdErrorCode::None);
    popup->OnAdShowCallback(Corvane::AdErrorCode::None); // a second payout the button no longer offers
    EXPECT_EQ(GameData::surplusAddBallCount, 0);
    // The default of -99 tells a stored 0 apart from a value that was never written.
    EXPECT_EQ(screen.Engine().Settings().GetInt("surplusAddBallCount", -99), 0);
}

TEST(AdPopup, TheBoostHandPointsAtTheButtonEachMinuteOnlyWhileBoostIsOffAndThePlayerHasPlayed) {
    struct Case {
        const char* name;
        int extraDrops;
        bool boostOn;
        bool shown;
    };
    // Each refused case breaks a single condition. With no extra drops the count equals
    // fingerShow, which is not yet enough; one drop more is.
    for (const Case& c : {Case{"played enough", 1, false, true}, Case{"boost running", 1, true, false},
                          Case{"a new player", 0, false, false}}) {
        SCOPED_TRACE(c.name);
        // The hand is added through the setup callback so that it is already under the canvas when
        // the popup manager starts and hides it.
        RewardScreen screen(KnobsFor(Ending::NoneLoaded), {"pop_boost"},
                            [](engine::Engine& e, engine::SceneObject& canvas) {
                                e.CreateObject("skeleton_boost_hand", &canvas);
                            });
        engine::SceneObject* hand = screen.Find("skeleton_boost_hand");
        ASSERT_NE(hand, nullptr);
        ASSERT_FALSE(hand->ActiveSelf()) << "the popup manager hides the hints as it starts";
        GameData::dropNormalBallCount = ConfigData::Instance().fingerShow + c.extraDrops;
        GameData::BoostTigger = c.boostOn;
        screen.Run(59.0);
        EXPECT_FALSE(hand->ActiveSelf()) << "not before the first minute";
        // Brings the total to 60.5 s, just past the first minute, so the hint has had one chance
        // to appear.
        screen.Run(1.5);
        EXPECT_EQ(hand->ActiveSelf(), c.shown);
        OpenPopup(screen, "pop_boost");
        EXPECT_FALSE(hand->ActiveSelf()) << "opening the popup puts the hint away";
    }
}
