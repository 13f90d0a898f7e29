// The activity page of the development server in the real in-app web view, over the shipped game scene.
#include "engine/core/SceneObject.h"
#include "engine/webview/WebView.h"
#include "engine/webview/WebViews.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/Velmoor.h"
#include "game/ui/ActivityManager.h"
#include "tests/game/net/GameServerFixture.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

class ActivityPageTest : public gameserver::GameServerFixture {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testsupport::VirtualDisplay::Ensure(error)) << error;
        GameServerFixture::SetUp();
    }

    /// Opens the scene with web views on, as in a window run.
    void OpenWithWebViews() {
        OpenScene([this](engine::SettingsStore&) { mEngine->Service<engine::WebViews>().SetEnabled(true); });
    }

    /// The answer of a script run in the activity manager's view.
    std::string Evaluate(const std::string& script) {
        std::optional<std::string> answer;
        ActivityManager* activity = Velmoor::activityManager.Get();
        activity->WebView()->EvaluateScript(script, [&](std::string code, std::string value) {
            answer = code == "0" ? value : "error " + code + ": " + value;
        });
        EXPECT_TRUE(PacedUntil([&] { return answer.has_value(); })) << script;
        return answer.value_or("none");
    }
};

} // namespace

TEST_F(ActivityPageTest, ThePageCreditsAPrizeAndClosesAfterItsCoolDown) {
    OpenWithWebViews();
    ActivityManager* activity = nullptr;
    ASSERT_TRUE(PacedUntil([&] {
        activity = Velmoor::activityManager.Get();
        return activity != nullptr && activity->WebView() != nullptr && !GameData::accountId.empty();
    }));
    ASSERT_TRUE(PacedUntil([&] { return activity->WebView()->Url() == GameData::MarketActivityUrl; }));

    // A draw earns the prize the page offers.
    GameData::curMarqueeCount = GameData::totalMarqueeCount - 1;
    GameSaveData::Instance().RequestTotalDropBall();
    ASSERT_TRUE(PacedUntil([&] { return mServer->Draws(GameData::accountId).size() == 1; }));
    const devserver::Draw draw = mServer->Draws(GameData::accountId).front();

    // Within the cool-down a tap opens nothing.
    ASSERT_TRUE(activity->ifCloseComplete);
    activity->ClickWebView();
    PacedRunFor(0.5);
    EXPECT_FALSE(activity->WebView()->IsShown());
    PacedRunFor(4.0);
    ASSERT_FALSE(activity->ifCloseComplete) << "the button answers 4 s after the page was loaded";
    activity->ClickWebView();
    EXPECT_TRUE(activity->WebView()->IsShown());

    // The page, given the ids by the game, lists the draw; claiming it credits the balance.
    ASSERT_TRUE(
        PacedUntil([&] { return Evaluate("document.querySelectorAll('#draws button').length") == "1"; }));
    int& balance = draw.prizeCode == "02"   ? GameData::DollarAmount
                   : draw.prizeCode == "04" ? GameData::LotteryAmount
                                            : GameData::GCAmount;
    const int before = balance;
    Evaluate("document.querySelector('#draws button').click(), 'clicked'");
    ASSERT_TRUE(PacedUntil([&] { return balance != before; }));
    EXPECT_EQ(balance, before + draw.prizeValue);
    PacedRunFor(1.0);
    EXPECT_EQ(balance, before + draw.prizeValue) << "credited once";

    // Its close button closes it: a fresh page is preloaded behind a new cool-down.
    engine::WebView* shown = activity->WebView();
    Evaluate("document.getElementById('close').click(), 'closed'");
    ASSERT_TRUE(PacedUntil([&] { return activity->WebView() != shown; }));
    EXPECT_TRUE(activity->ifCloseComplete);
    EXPECT_FALSE(activity->WebView()->IsShown());
}

TEST_F(ActivityPageTest, AMessageFromAnotherHostChangesNothing) {
    OpenWithWebViews();
    ActivityManager* activity = nullptr;
    ASSERT_TRUE(PacedUntil([&] {
        activity = Velmoor::activityManager.Get();
        return activity != nullptr && activity->WebView() != nullptr;
    }));
    // The same server under another host name is another origin.
    std::string other = GameData::MarketActivityUrl;
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    bool loaded = false;
    activity->WebView()->OnLoadFinished([&](const std::string&, bool) { loaded = true; });
    activity->WebView()->Load(other);
    ASSERT_TRUE(PacedUntil([&] { return loaded; }));
    const int dollars = GameData::DollarAmount;
    Evaluate("window.webkit.messageHandlers.velmoor.postMessage('velmoor://updateAssets?values=' + "
             "encodeURIComponent('[{\"code\":\"02\",\"value\":500}]')), 'sent'");
    Evaluate("window.webkit.messageHandlers.velmoor.postMessage('velmoor://webClose'), 'sent'");
    PacedRunFor(1.0);
    EXPECT_EQ(GameData::DollarAmount, dollars);
    EXPECT_EQ(activity->WebView()->Url(), other) << "not closed either";
}
