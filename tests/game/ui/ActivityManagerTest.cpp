// The activity button over a recording web view, in the shipped game scene without a server.
#include "game/ui/ActivityManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/RecordingDevice.h"
#include "engine/ui/Text.h"
#include "engine/webview/RecordingWebView.h"
#include "engine/webview/WebViews.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/Velmoor.h"
#include "game/ui/UAddCoinAnim.h"
#include "game/ui/UDiamondFlyAnim.h"
#include "tests/game/table/TableSceneFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Host and port both matter here: the credit test sends messages from addresses that differ from
// this one in a single part.
constexpr const char* kPage = "http://pages.test:8765/activity.html";

// Each test starts with the scene open, one recording view holding kPage, the button switched on
// and a progress of 0 out of 100 with no draw earned.
class ActivityManagerTest : public tablescene::TableSceneFixture {
protected:
    void SetUp() override {
        TableSceneFixture::SetUp();
        OpenScene([this](engine::SettingsStore&) {
            // The factory is installed from the callback of OpenScene(), so that the scene's views
            // are recording ones. The caller of the factory owns the view; mViews keeps a plain
            // pointer to it.
            mEngine->Service<engine::WebViews>().SetFactory([this] {
                auto view = std::make_unique<engine::RecordingWebView>(*mEngine);
                mViews.push_back(view.get());
                return view;
            });
        });
        mActivity = Velmoor::activityManager.Get();
        ASSERT_NE(mActivity, nullptr);
        // The address and the targets are set before the two calls at the end, so the manager
        // works with them when it is switched on and starts to listen.
        GameData::MarketActivityUrl = kPage;
        GameData::targetValue = 100;
        GameData::targetRepeatTimes = 3;
        GameData::lotteries = 0;
        GameData::totalMarqueeCount = 100;
        GameData::curMarqueeCount = 0;
        mActivity->SetActivityState(true);
        mActivity->ListEnerWebToGameEvent();
    }
    void TearDown() override {
        // These values are static and outlive the scene, so they are put back by hand for the
        // tests that follow.
        GameData::MarketActivityUrl.clear();
        GameData::targetValue = 0;
        GameData::targetRepeatTimes = 0;
        GameData::totalMarqueeCount = 0;
        TableSceneFixture::TearDown();
    }

    // The newest view is the one in use, since closing the page makes another. Earlier entries in
    // mViews serve only for counting, as their views may be gone.
    engine::RecordingWebView& View() { return *mViews.back(); }
    std::string ButtonText() const {
        return mEngine->FindAny("prizebuttonText")->GetComponent<engine::Text>()->GetText();
    }
    // Delivers a message as if the page at pageUrl had sent it. The default is the activity page
    // itself; tests pass another address to play a foreign sender. The two steps give the game
    // time to act on the message before the caller checks the outcome.
    void Send(const std::string& path, std::map<std::string, std::string> args, std::string pageUrl = kPage) {
        View().SendMessage(engine::WebViewMessage{path, std::move(args), std::move(pageUrl)});
        Step();
        Step();
    }

    // As members, the guards are built before SetUp() changes any state and destroyed after
    // TearDown() has run.
    tablescene::PlayStateGuard mPlay;
    GameStateGuard mState;
    ActivityManager* mActivity = nullptr;
    std::vector<engine::RecordingWebView*> mViews;
};

} // namespace

TEST_F(ActivityManagerTest, TheProgressCountsDrawsUntilTheActivityHasNoneLeft) {
    struct Case {
        int lotteries;
        float drops;
        const char* shown;
        int lotteriesAfter;
        float totalAfter;
    };
    // The target is 100 drops for each draw, with at most 3 draws. In the second row 100 drops
    // reach the target of 100, so one draw is counted and the target becomes 200, though the text
    // still shows the old one. The last row starts with a target of 100 * (3 + 1) = 400 and must
    // come back to 300.
    const Case cases[] = {
        {0, 37, "37/100", 0, 100},   // on the way
        {0, 100, "100/100", 1, 200}, // the hundredth drop earns a draw and raises the target
        {1, 101, "101/200", 1, 200},
        {3, 250, "300/300", 3, 300}, // every draw used: total/total, nothing reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GameData::lotteries = c.lotteries;
        GameData::totalMarqueeCount = static_cast<float>(100 * (c.lotteries + 1));
        GameData::curMarqueeCount = c.drops;
        mActivity->UpdateProessData();
        EXPECT_EQ(ButtonText(), c.shown);
        EXPECT_EQ(GameData::lotteries, c.lotteriesAfter);
        EXPECT_EQ(GameData::totalMarqueeCount, c.totalAfter);
    }
}

TEST_F(ActivityManagerTest, ATapOpensThePageOnlyAfterTheCoolDownAndWithANetwork) {
    ASSERT_EQ(mViews.size(), 1u);
    EXPECT_EQ(View().Url(), kPage);
    mActivity->ClickWebView();
    EXPECT_FALSE(View().IsShown()) << "the first 4 s after a (re)load only replay the figure";
    EXPECT_EQ(View().CountCalls("EvaluateScript"), 0u);
    // 3.9 s falls just short of the 4 s cool-down and the 0.2 s after the second tap pass it. The
    // later refusal can therefore only come from the network.
    RunFor(3.9);
    mActivity->ClickWebView();
    EXPECT_FALSE(View().IsShown());
    RunFor(0.2);

    auto& device = static_cast<engine::RecordingDevice&>(mEngine->Service<engine::DeviceServices>().Get());
    device.SetNetworkReachability(engine::Reachability::NotReachable);
    mActivity->ClickWebView();
    EXPECT_FALSE(View().IsShown()) << "no network: the notice instead of the page";
    // The network must be back before the last tap, which is the one expected to open the page.
    device.SetNetworkReachability(engine::Reachability::ReachableViaLocalAreaNetwork);

    // The literal stands for acc'ount\1. Inside a script string the quote and the backslash each
    // need a backslash before them, giving 'acc\'ount\\1'; unescaped, the quote would end the
    // string early.
    GameData::accountId = "acc'ount\\1";
    mActivity->ClickWebView();
    EXPECT_TRUE(View().IsShown());
    // Exactly one script over the whole test shows that none of the refused taps ran one.
    ASSERT_EQ(View().Arguments("EvaluateScript").size(), 1u);
    EXPECT_EQ(View().Arguments("EvaluateScript")[0].find("'acc\\'ount\\\\1'") != std::string::npos, true)
        << "ids go in as quoted script strings: " << View().Arguments("EvaluateScript")[0];
    EXPECT_EQ(View().Arguments("Show"), (std::vector<std::string>{"Top 0.35"}));
    GameData::accountId.clear();
}

TEST_F(ActivityManagerTest, PageCreditsAreCheckedBeforeAnythingIsCredited) {
    struct Case {
        const char* values;
        int dollars, lottery, gc;
    };
    // Code 02 credits dollars, 04 lottery and 05 gc. In the fourth row the first entry is valid by
    // itself, yet it must not be credited because a later one is out of range: the whole list is
    // checked first.
    const Case cases[] = {
        {R"([{"code":"02","value":100},{"code":"04","value":500},{"code":"05","value":50}])", 100, 500, 50},
        {R"([{"code":"02","value":100},{"code":"99","value":7}])", 100, 0, 0},      // other codes are skipped
        {R"([{"code":"02","value":-100}])", 0, 0, 0},                               // no debits
        {R"([{"code":"02","value":100},{"code":"05","value":99999999}])", 0, 0, 0}, // absurd: none of it
        {R"([{"code":"02","value":"100"}])", 0, 0, 0},                              // not a number
        {R"([{"code":"02","value":1.5}])", 0, 0, 0},
        {R"({"code":"02","value":100})", 0, 0, 0}, // not a list
        {"[{", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // Credits add to what is there, so each case starts from zero to keep its figures
        // independent of the row before.
        GameData::DollarAmount = 0;
        GameData::LotteryAmount = 0;
        GameData::GCAmount = 0;
        Send("updateAssets", {{"values", c.values}});
        EXPECT_EQ(GameData::DollarAmount, c.dollars);
        EXPECT_EQ(GameData::LotteryAmount, c.lottery);
        EXPECT_EQ(GameData::GCAmount, c.gc);
    }
    // Credits stop at each balance's cap.
    GameData::DollarAmount = GameSaveData::kMaxDollarAmount - 50;
    // Each balance starts at or near its limit. The dollars have room for 50 of the 100 credited,
    // and adding 50 to a gc balance 10 below the largest int would overflow in plain int
    // arithmetic.
    GameData::LotteryAmount = GameSaveData::kMaxLotteryAmount;
    GameData::GCAmount = std::numeric_limits<int>::max() - 10;
    Send("updateAssets",
         {{"values", R"([{"code":"02","value":100},{"code":"04","value":500},{"code":"05","value":50}])"}});
    EXPECT_EQ(GameData::DollarAmount, GameSaveData::kMaxDollarAmount);
    EXPECT_EQ(GameData::LotteryAmount, GameSaveData::kMaxLotteryAmount);
    EXPECT_EQ(GameData::GCAmount, GameSaveData::kMaxGCAmount);
    GameData::LotteryAmount = 0;
    GameData::GCAmount = 0;

    // At the cap, an accepted credit would go unnoticed. From zero, any of the three messages
    // below would show if it were credited.
    GameData::DollarAmount = 0;
    // Each sender differs from kPage in one part: the host, then the port, then a user name in
    // front of the host.
    Send("updateAssets", {{"values", R"([{"code":"02","value":100}])"}},
         "http://elsewhere.test/activity.html");
    Send("updateAssets", {{"values", R"([{"code":"02","value":100}])"}},
         "http://pages.test:9999/activity.html");
    Send("updateAssets", {{"values", R"([{"code":"02","value":100}])"}},
         "http://u@pages.test:8765/activity.html");
    EXPECT_EQ(GameData::DollarAmount, 0) << "only the activity page's own origin may credit";
}

TEST_F(ActivityManagerTest, PageCreditsShowTheirAmountsAtTheirBalances) {
    Send("updateAssets",
         {{"values", R"([{"code":"02","value":250},{"code":"04","value":500},{"code":"05","value":50}])"}});
    const std::pair<const char*, const char*> shown[] = {
        {"addCoin_money", "+2.50"}, {"addCoin_lottery", "+500"}, {"addCoin_gc", "+50"}};
    for (const auto& [widget, text] : shown) {
        SCOPED_TRACE(widget);
        const UAddCoinAnim* labels = mEngine->FindAny(widget)->GetComponent<UAddCoinAnim>();
        // Each balance must get exactly one label. It may be waiting or already running, so both
        // lists are counted and the label is taken from whichever holds it.
        ASSERT_EQ(labels->Running().size() + labels->Loading().size(), 1u);
        const auto& label = labels->Running().empty() ? labels->Loading().front() : labels->Running().front();
        EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), text);
    }
    EXPECT_TRUE(mEngine->FindAny("coinFly_gc")->GetComponent<UDiamondFlyAnim>()->IsPlaying());
}

TEST_F(ActivityManagerTest, ClosingThePageMakesAFreshOneAndOpenUrlOpensTheBrowser) {
    Send("openUrl", {{"url", "https://rules.test/a%20b?x=1"}});
    auto& device = static_cast<engine::RecordingDevice&>(mEngine->Service<engine::DeviceServices>().Get());
    ASSERT_EQ(device.CountCalls("OpenUrl"), 1u);
    EXPECT_EQ(device.Calls().back().argument, "https://rules.test/a%20b?x=1") << "as the web view decoded it";

    Send("webClose", {});
    ASSERT_EQ(mViews.size(), 2u) << "a fresh page is preloaded";
    EXPECT_EQ(View().Url(), kPage);
    EXPECT_TRUE(mActivity->ifCloseComplete) << "behind a new cool-down";

    // This close comes from the view itself and not as a page message, so Send() is not involved
    // and the steps are made here. View() is by now the second view, and closing it makes the
    // third.
    View().RequestClose();
    Step();
    Step();
    EXPECT_EQ(mViews.size(), 3u) << "leaving the page by the back key does the same";
}
