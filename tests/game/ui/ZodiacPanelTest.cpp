// The zodiac collection panel on the shipped zodiac table: stars per sign, the prize area, one payment
// per completed sign, and the stored lists it restores from.
#include "game/ui/ZodiacCollect.h"

#include "engine/core/Resources.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/ZodiacData.h"
#include "game/ui/MakeFullEffTipsAnim.h"
#include "game/ui/ZodiacCollectSingleBase.h"
#include "game/ui/ZodiacTipSpine.h"
#include "tests/game/ui/RewardScreen.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using rewardtest::RewardScreen;

namespace {

constexpr int kLeo = 4; // needs 5 points and pays 200 cents in the shipped table
// The label is dark red while a prize can be claimed. It is grey for an incomplete sign, a prize
// already paid and the grand prize.
const engine::Color kDarkRed{0.53f, 0.0f, 0.0f};
const engine::Color kGrey{0.43f, 0.42f, 0.42f};

// Alpha is ignored, and the tolerance absorbs float rounding.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class ZodiacPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Opened as binary so that the parser gets the file's line ends unchanged.
        std::ifstream in(engine::Resources::DefaultRoot() + "/data/zodiac.txt", std::ios::binary);
        mTable.dataName = "zodiac";
        mTable.Parse(std::string(std::istreambuf_iterator<char>(in), {}));
        // ZodiacData is handed the address of a member of this fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        ZodiacData::Instance().SetZodiacTable(&mTable);
    }
    void TearDown() override {
        // The screen goes first, while the table its panel works from is still set.
        mScreen.reset();
        ZodiacData::Instance().SetZodiacTable(nullptr);
    }

    /// A fresh screen with the zodiac panel and the zodiac button's animation, whose store holds `stored`.
    void Start(const std::map<std::string, std::string>& stored) {
        // The old screen must be gone before the new one is built. Its destructor resets the
        // static game state and the award-trigger manager, and plain assignment would run it after
        // the new constructor, wiping what the new screen had just set up.
        mScreen.reset();
        engine::MediationKnobs knobs;
        knobs.fillRate = 0.0f;
        mScreen = std::make_unique<RewardScreen>(knobs, std::vector<std::string>{"zodiac"},
                                                 [&stored](engine::Engine& e, engine::SceneObject& canvas) {
                                                     // This callback runs before the first frame, so the
                                                     // stored lists are already there when the panel
                                                     // restores from them. Capturing `stored` by
                                                     // reference is enough because the constructor calls
                                                     // it before returning.
                                                     for (const auto& [key, value] : stored) {
                                                         e.Settings().SetString(key, value);
                                                     }
                                                     engine::SceneObject* spine =
                                                         e.CreateObject("skeleton_zodiac", &canvas);
                                                     // The red dot and the skeleton animation exist
                                                     // before ZodiacTipSpine is added, which ends up
                                                     // holding both as `red` and `sgp`.
                                                     e.CreateObject("red", spine);
                                                     spine->AddComponent<engine::SkeletonAnimation>();
                                                     spine->AddComponent<ZodiacTipSpine>();
                                                 });
        mScreen->Run(0.1);
    }
    ZodiacCollect& Panel() { return *Velmoor::popManager->zodiacCollect; }
    ZodiacCollectSingleBase& Tile(int sign) { return *Panel().zodaicSingleList.at(sign); }
    // Goes through the popup manager as a tap on the zodiac button would, then gives the panel 0.2
    // s to open.
    void Open() {
        Velmoor::popManager->OnZodiacClick();
        mScreen->Run(0.2);
    }
    bool TapTile(int sign) { return RewardScreen::Click(Tile(sign).Object(), "btn/buttonClick"); }
    // True means the button was there and its listeners ran, not that anything was paid. Tests
    // have to check the balance for that.
    bool Claim() { return RewardScreen::Click(Panel().Object(), "btn_reward/rewardClick"); }
    int StarsShown(int sign) {
        int shown = 0;
        for (const auto& star : Tile(sign).zodiacPoint) {
            shown += star->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    std::string Label() { return Panel().txt_collect->GetText(); }
    engine::Color LabelColor() { return Panel().txt_collect->GetColor(); }

    DownData mTable;
    std::unique_ptr<RewardScreen> mScreen;
};

// One number per sign, in order: position 4 holds Leo's 5 points, exactly what it needs.
const std::string kLeoComplete = "0,0,0,0,5,0,0,0,0,0,0,0";

} // namespace

TEST_F(ZodiacPanelTest, ACompletedSignShowsItsStarsAndPaysItsPrizeOnceEvenAfterARestart) {
    Start({{"zodiacCollectList", kLeoComplete}});
    ASSERT_EQ(Panel().zodaicSingleList.size(), 12u);
    EXPECT_EQ(Tile(kLeo).totalPonit, 5);
    Open();
    ASSERT_TRUE(TapTile(kLeo));
    EXPECT_EQ(StarsShown(kLeo), 5);
    EXPECT_TRUE(Tile(kLeo).map->ActiveSelf());
    EXPECT_EQ(Label(), "collect");
    EXPECT_TRUE(SameColor(LabelColor(), kDarkRed));
    // The prize is kept in cents and shown in units, so 200 reads "2.00".
    EXPECT_EQ(Panel().txt_collectAward->GetText(), "2.00");

    ASSERT_TRUE(Claim());
    EXPECT_EQ(GameData::DollarAmount, 200);
    EXPECT_EQ(Label(), "reward");
    // Claims again straight away, and once more after choosing the sign anew, since choosing it
    // must not make the prize claimable again.
    ASSERT_TRUE(Claim());
    ASSERT_TRUE(TapTile(kLeo));
    ASSERT_TRUE(Claim());
    EXPECT_EQ(GameData::DollarAmount, 200) << "paid once";
    // After payment Leo's place in both award lists holds 3, while its points stay in their own
    // list.
    const std::string paid = "0,0,0,0,3,0,0,0,0,0,0,0";
    engine::SettingsStore& store = mScreen->Engine().Settings();
    EXPECT_EQ(store.GetString("zodiacCollectAwardList"), paid);
    EXPECT_EQ(store.GetString("zodiacCollectAwardDictionary"), paid);

    // A new screen has an empty data directory, so the restart is imitated by handing it the
    // values the first run stored.
    Start({{"zodiacCollectList", kLeoComplete},
           {"zodiacCollectAwardList", paid},
           {"zodiacCollectAwardDictionary", paid}});
    GameData::DollarAmount = 0;
    Open();
    ASSERT_TRUE(TapTile(kLeo));
    EXPECT_EQ(Label(), "reward");
    EXPECT_TRUE(SameColor(LabelColor(), kGrey));
    ASSERT_TRUE(Claim());
    EXPECT_EQ(GameData::DollarAmount, 0);
}

TEST_F(ZodiacPanelTest, AnIncompleteSignShowsItsPointsAndCannotBeClaimed) {
    // Leo is one point short of its 5. The 2 points of sign 0 must not show up among Leo's stars.
    Start({{"zodiacCollectList", "2,0,0,0,4,0,0,0,0,0,0,0"}});
    Open();
    ASSERT_TRUE(TapTile(kLeo));
    EXPECT_EQ(StarsShown(kLeo), 4);
    EXPECT_EQ(Label(), "collect");
    EXPECT_TRUE(SameColor(LabelColor(), kGrey));
    ASSERT_TRUE(Claim());
    EXPECT_EQ(GameData::DollarAmount, 0);
    // The refused claim also leaves the award list untouched, so the sign can still be paid once
    // it is complete.
    EXPECT_EQ(GameData::zodiacCollectAwardList.at(kLeo), 0);
}

TEST_F(ZodiacPanelTest, TheGrandPrizeIsShownInDollarsAndNeverPaid) {
    Start({});
    Open();
    // With no sign chosen the panel opens on its public view, and a receiveIndex of -1 stands for
    // that state.
    EXPECT_TRUE(Panel().publicView->ActiveSelf());
    EXPECT_EQ(Panel().receiveIndex, -1);
    EXPECT_EQ(Panel().txt_collectAward->GetText(), "10000.00");
    EXPECT_TRUE(Panel().iconList.at(3)->ActiveSelf());
    EXPECT_EQ(Label(), "collect");
    EXPECT_TRUE(SameColor(LabelColor(), kGrey));
    ASSERT_TRUE(Claim());
    EXPECT_EQ(GameData::DollarAmount, 0);
}

TEST_F(ZodiacPanelTest, TheStoredPointsRebuildTheTotalAndDamagedListsAreLoggedAndLeftAlone) {
    struct Case {
        const char* name;
        std::string stored;
        std::vector<int> restored;
        bool logged;
    };
    // Twelve zeros are also the start value of the static list, so this is what remains when a
    // damaged list is not taken over.
    const std::vector<int> none(12, 0);
    const std::vector<Case> cases = {
        {"a good list", "3,0,0,0,5,0,0,0,0,0,0,1", {3, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 1}, false},
        {"a word among the numbers", "3,0,x,0,5,0,0,0,0,0,0,1", none, true},
        {"too short", "3,0,0", none, true},
        {"too long", "1,1,1,1,1,1,1,1,1,1,1,1,1", none, true},
        {"empty", "", none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case, so a message from an earlier damaged list cannot satisfy a
        // later check.
        testsupport::LogCapture log;
        RewardScreen::ResetGameState();
        Start({{"zodiacCollectList", c.stored}, {"zodiacCollectAwardList", c.stored}});
        int total = 0;
        for (int points : c.restored) {
            total += points;
        }
        EXPECT_EQ(GameData::zodiacCollectList, c.restored);
        // The total is rebuilt from the list: 3 + 5 + 1 gives 9 for the good one, and 0 wherever
        // the zeros stayed.
        EXPECT_EQ(GameData::zodiacBallCount, total);
        // The award list holds the same text, but its key does not contain this name, so the check
        // speaks for the points list alone.
        EXPECT_EQ(log.Contains("zodiacCollectList"), c.logged);
        Open();
        ASSERT_TRUE(TapTile(0)); // the panel still works
    }
}

TEST_F(ZodiacPanelTest, OpeningStopsTheButtonsAnimationAndClosingClearsTheNewDots) {
    Start({});
    ZodiacTipSpine* spine = Velmoor::popManager->skeleton_zodiac.Get();
    ASSERT_NE(spine, nullptr);
    ASSERT_NE(spine->sgp.Get(), nullptr);
    ASSERT_NE(spine->red.Get(), nullptr);
    EXPECT_FALSE(spine->red->ActiveSelf());
    // A point won off the table.
    GameData::redTipsList[kLeo] = 1;
    // Starts the button's animation and shows its red dot, because one sign has a new point.
    spine->LoopPlay();
    EXPECT_EQ(spine->sgp->CurrentAnimation(0), "animation");
    EXPECT_TRUE(spine->red->ActiveSelf());

    Open();
    EXPECT_EQ(spine->sgp->CurrentAnimation(0), "");
    EXPECT_FALSE(spine->red->ActiveSelf());
    // Opening clears the dot on the button, but the dot on the sign's tile stays for as long as
    // the panel is open.
    EXPECT_TRUE(Tile(kLeo).red->ActiveSelf());
    EXPECT_FALSE(Tile(0).red->ActiveSelf());

    Velmoor::popManager->pop_theZodiac->PlayOutAnim();
    mScreen->Run(0.2);
    // Closing resets the whole list, not just the sign that had a dot.
    EXPECT_EQ(GameData::redTipsList, std::vector<int>(12, 0));
    EXPECT_FALSE(Tile(kLeo).red->ActiveSelf());
}

TEST_F(ZodiacPanelTest, ACollectedStarPulsesBetweenItsTwoScales) {
    Start({{"zodiacCollectList", kLeoComplete}});
    Open();
    ASSERT_TRUE(TapTile(kLeo));
    engine::SceneObject& star = *Tile(kLeo).zodiacPoint.at(0);
    auto scale = [&star] { return star.GetTransform().LocalScale().x; };
    // First 0.4 s towards 1 (where it starts), then 0.4 s out to 1.5 and back, for as long as it shows.
    mScreen->Run(0.8);
    // The scale covers 0.5 in 24 frames, about 0.02 a frame on average, so a tolerance of 0.03
    // leaves room for a slip of about one frame.
    EXPECT_NEAR(scale(), 1.5f, 0.03f);
    mScreen->Run(0.4);
    EXPECT_NEAR(scale(), 1.0f, 0.03f);
    // At 1.6 s the star is back at its larger scale, which shows that the pulse repeats rather
    // than playing once.
    mScreen->Run(0.4);
    EXPECT_NEAR(scale(), 1.5f, 0.03f);
}
