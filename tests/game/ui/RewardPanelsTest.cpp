// The panels that need no advert: the first-time guides, the dollar gift and the offline-recovery popup.
#include "engine/core/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/ConfigData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/ui/FreeGift.h"
#include "game/ui/GuideJackpot.h"
#include "game/ui/GuidePartyTime.h"
#include "game/ui/GuideRedeem.h"
#include "game/ui/PopOffline.h"
#include "tests/game/ui/RewardScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using rewardtest::RewardScreen;

namespace {

engine::MediationKnobs NoAdverts() {
    engine::MediationKnobs knobs;
    knobs.fillRate = 0.0f;
    return knobs;
}

// Each name serves twice: RewardScreen loads the prefab "ui/<name>" under the canvas, and the
// tests then look the object up by the same name.
const std::vector<std::string> kPanels = {"guide_jackpot", "guide_partyTime", "guide_redeem", "guide_give",
                                          "pop_offline"};

} // namespace

// Each guide is closed twice, once shown as the first trigger and once as help. Only the first may
// store the guide's key and raise its mode flag.
TEST(RewardPanels, TheGuidesStartTheirModeOnceClosedAtTheFirstTriggerButNotAsHelp) {
    struct Case {
        const char* guide;
        const char* closeButton;
        const char* firstKey;
        std::function<void(RewardScreen&, bool initiative)> show;
        // A callable rather than a value, because the static flag has to be read after the close
        // button is tapped, not when the table is built.
        std::function<bool()> modeStarted;
    };
    const std::vector<Case> cases = {
        {"guide_jackpot", "btn_guide_jackpotClose", "firstTiggerJackpot",
         [](RewardScreen& s, bool initiative) {
             s.Get<GuideJackpot>("guide_jackpot")->Show(true, initiative);
         },
         [] { return GameData::JackpotTigger; }},
        {"guide_partyTime", "btn_guide_partyTimeClose", "firstTiggerPartyTime",
         [](RewardScreen& s, bool initiative) {
             s.Get<GuidePartyTime>("guide_partyTime")->Show(true, initiative);
         },
         [] { return GameData::PartyTimeTigger; }},
    };
    for (const Case& c : cases) {
        for (const bool initiative : {false, true}) {
            SCOPED_TRACE(std::string(c.guide) + (initiative ? ", as help" : ", first trigger"));
            // The screen is rebuilt for every combination. A key of 1 or a raised mode flag left
            // over from the first-trigger run would break the help run, which expects 0 and false.
            RewardScreen screen(NoAdverts(), kPanels);
            engine::SceneObject* guide = screen.Find(c.guide);
            ASSERT_NE(guide, nullptr);
            EXPECT_FALSE(guide->ActiveSelf()) << "the popup manager hides the guides as it starts";
            c.show(screen, initiative);
            EXPECT_TRUE(guide->ActiveSelf());
            ASSERT_TRUE(RewardScreen::Click(*guide, std::string("card/") + c.closeButton));
            // The tap runs the listeners at once, but the guide is only required to be gone after
            // these few frames.
            screen.Run(0.1);
            EXPECT_FALSE(guide->ActiveSelf());
            // A key that was never stored reads as 0, so the help case shows that closing left the
            // settings alone.
            EXPECT_EQ(screen.Engine().Settings().GetInt(c.firstKey), initiative ? 0 : 1);
            EXPECT_EQ(c.modeStarted(), !initiative);
        }
    }
}

TEST(RewardPanels, TheJackpotGuideShowsTheJackpotsSeconds) {
    RewardScreen screen(NoAdverts(), kPanels);
    auto* guide = screen.Get<GuideJackpot>("guide_jackpot");
    ASSERT_NE(guide, nullptr);
    // Shown as help, which is enough to fill the label, and read back with no frame in between.
    guide->Show(true, true);
    ASSERT_NE(guide->txt_guide_jackpot.Get(), nullptr);
    // The label starts one below the constant: a JackpotTime of 30 would read "29".
    EXPECT_EQ(guide->txt_guide_jackpot->GetText(), std::to_string(GameConstData::JackpotTime - 1));
}

TEST(RewardPanels, TheRedemptionGuideStoresItsKeyAndGivesWayToTheDropHint) {
    RewardScreen screen(NoAdverts(), kPanels);
    engine::SceneObject* guide = screen.Find("guide_redeem");
    ASSERT_NE(guide, nullptr);
    // The guide is activated directly. Hiding it and storing the key both happen inside the tap,
    // as no frame runs before the checks.
    guide->SetActive(true);
    ASSERT_TRUE(RewardScreen::Click(*guide, "card/btn_guid_redeem"));
    EXPECT_FALSE(guide->ActiveSelf());
    EXPECT_EQ(screen.Engine().Settings().GetInt("firstRedeemClick"), 1);
}

// The same panel serves two gifts. Both pay exactly what was offered, but only the welcome gift
// stores the firstGive key.
TEST(RewardPanels, TheGiftIsLockedForItsFirstMomentThenPaysOnce) {
    struct Case {
        const char* name;
        int offered;
        bool welcome;
        int paid;
        int firstGive;
    };
    // Taken from the configuration, so the welcome case follows whatever amount is set there.
    const int start = ConfigData::Instance().startGiveDollar;
    for (const Case& c :
         {Case{"drop milestone", 250, false, 250, 0}, Case{"welcome", start, true, start, 1}}) {
        SCOPED_TRACE(c.name);
        RewardScreen screen(NoAdverts(), kPanels);
        auto* gift = screen.Get<FreeGift>("guide_give");
        ASSERT_NE(gift, nullptr);
        EXPECT_FALSE(gift->Object().ActiveSelf());
        gift->Show(true, c.offered, c.welcome);
        engine::Text* amount = screen.Get<engine::Text>("txt_guide_paypal");
        ASSERT_NE(amount, nullptr);
        char expected[32];
        // Amounts are held in cents and shown in dollars, so 250 becomes "$2.50".
        std::snprintf(expected, sizeof expected, "$%.2f", c.offered / 100.0);
        EXPECT_EQ(amount->GetText(), expected);

        screen.Run(0.5);
        // Click reports only that a button was found and its listeners ran, so it succeeds for the
        // ignored claim too. The open panel and the unchanged balance are what show the refusal.
        ASSERT_TRUE(RewardScreen::Click(gift->Object(), "gift/btn_guide_give"));
        EXPECT_TRUE(gift->Object().ActiveSelf()) << "a claim within 0.7 s is ignored";
        EXPECT_EQ(GameData::DollarAmount, 0);

        // Brings the time since Show to about 0.8 s, just past the 0.7 s lock.
        screen.Run(0.3);
        ASSERT_TRUE(RewardScreen::Click(gift->Object(), "gift/btn_guide_give"));
        EXPECT_FALSE(gift->Object().ActiveSelf());
        EXPECT_EQ(GameData::DollarAmount, c.paid);
        EXPECT_EQ(screen.Engine().Settings().GetInt("firstGive"), c.firstGive);
    }
}

// The expected count is the larger of what was held and the held count plus credit capped at
// InitBall. So 5 + 10 gives 15, InitBall - 3 + 10 is cut to InitBall, and InitBall + 60 stays as
// it is.
TEST(RewardPanels, ClosingTheOfflinePopupRefillsTowardsTheStartCountAndNeverLowersIt) {
    struct Case {
        const char* name;
        int held;
        int credit;
        int after;
        const char* close;
    };
    const int init = GameConstData::InitBall;
    const std::vector<Case> cases = {
        {"few balls, confirmed", 5, 10, 15, "btn_confirm"},
        {"credit beyond the start count", init - 3, 10, init, "btn_confirm"},
        {"more than the start count held", init + 60, 10, init + 60, "btn_confirm"},
        {"closed with no thanks", 5, 10, 15, "noThanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardScreen screen(NoAdverts(), kPanels);
        // The ball count lives both in the settings and in the static state. Both start equal
        // here, and closing has to leave both at the same result.
        screen.Engine().Settings().SetInt("SurlusNormalBall", c.held);
        GameData::SurlusNormalBall = c.held;
        GameData::offlineAddBall = c.credit;
        GameData::offlineTime = "01:02:05";
        auto* popup = screen.Get<PopOffline>("pop_offline");
        ASSERT_NE(popup, nullptr);
        // The labels are filled within this call, so they can be read before a frame has run.
        popup->PlayInAnim();
        ASSERT_NE(popup->addCount.Get(), nullptr);
        EXPECT_EQ(popup->addCount->GetText(), std::to_string(c.credit));
        EXPECT_EQ(popup->offline_time->GetText(), "01:02:05");
        screen.Run(2.0);

        ASSERT_TRUE(RewardScreen::Click(popup->Object(), c.close));
        screen.Run(0.5);
        // A closed popup is recognised by its scale having shrunk to zero, not by its object being
        // inactive.
        EXPECT_NEAR(popup->Object().GetTransform().LocalScale().x, 0.0f, 1e-4f);
        EXPECT_EQ(GameData::SurlusNormalBall, c.after);
        EXPECT_EQ(screen.Engine().Settings().GetInt("SurlusNormalBall"), c.after);
        // The credit is handed over once: opening and closing again adds nothing.
        popup->PlayInAnim();
        screen.Run(2.0);
        ASSERT_TRUE(RewardScreen::Click(popup->Object(), "btn_confirm"));
        // Had the credit survived the first close, the case that ended at 15 could rise again
        // here.
        EXPECT_EQ(GameData::SurlusNormalBall, c.after);
    }
}
