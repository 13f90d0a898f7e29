/*
 * Drives RecordingWebView by hand, so the page's side of a conversation is scripted in the test.
 * Calls are written down as text, while FinishLoad, SetScriptAnswer, SendMessage and RequestClose
 * prepare what the page would answer. Handlers hear of it when Engine::RunFrame runs, so a test
 * acts first, runs a frame and then compares. The last test plugs the class into the WebViews
 * service through a factory.
 */
#include "engine/webview/RecordingWebView.h"

#include "engine/core/Engine.h"
#include "engine/webview/WebViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(RecordingWebViewTest, RecordsCallsAndAnswersInTheNextFrame) {
    Engine engine;
    RecordingWebView view(engine);
    std::vector<std::string> seen;
    view.OnLoadFinished(
        [&](const std::string& url, bool ok) { seen.push_back("load " + url + (ok ? " ok" : " failed")); });
    view.OnMessage([&](const WebViewMessage& m) {
        seen.push_back("message " + m.path + " " + m.args.at("values") + " " + m.pageUrl);
    });
    view.OnShouldClose([&] {
        seen.push_back("close?");
        return true;
    });

    // No page has loaded yet, so this script ends with code 2; the answer set further down does
    // not change it.
    view.EvaluateScript("before()", [&](std::string code, std::string) { seen.push_back("script " + code); });
    // A file address is recorded but not loaded: Url() stays empty and no load result follows.
    view.Load("file:///etc/hostname");
    EXPECT_EQ(view.Url(), "");
    view.Load("https://activity.test/page");
    view.FinishLoad();
    view.SetScriptAnswer("0", "42");
    view.EvaluateScript("activityInit('a')", [&](std::string code, std::string value) {
        seen.push_back("script " + code + " " + value);
    });
    view.Show(WebViewEdge::Top, 0.35f);
    EXPECT_TRUE(view.IsShown());
    EXPECT_TRUE(view.SendMessage("velmoor://updateAssets?values=%5B1%5D"));
    EXPECT_FALSE(view.SendMessage("not a message"));
    view.RequestClose();
    EXPECT_TRUE(seen.empty()) << "callbacks wait for the next frame";

    engine.RunFrame(1.0f / 60.0f);
    // Deliveries keep the order of the calls that caused them and are not grouped by kind.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"script 2", "load https://activity.test/page ok", "script 0 42",
                                        "message updateAssets [1] https://activity.test/page", "close?"}));
    // The close handler returned true, which hid the view during that frame.
    EXPECT_FALSE(view.IsShown());
    EXPECT_EQ(view.Arguments("Load"),
              (std::vector<std::string>{"file:///etc/hostname", "https://activity.test/page"}));
    EXPECT_EQ(view.Arguments("Show"), std::vector<std::string>{"Top 0.35"});
    EXPECT_EQ(view.CountCalls("EvaluateScript"), 2u);
}

TEST(RecordingWebViewTest, DestroyedViewGetsNoCallbacks) {
    Engine engine;
    bool called = false;
    {
        RecordingWebView view(engine);
        view.Load("https://activity.test/");
        view.EvaluateScript("x", [&](std::string, std::string) { called = true; });
        view.OnLoadFinished([&](const std::string&, bool) { called = true; });
        // A load result and a script answer are now both waiting when the view goes out of scope.
        view.FinishLoad();
    }
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(called);
}

TEST(RecordingWebViewTest, FactoryReplacesWebKitUntilCleared) {
    Engine engine;
    WebViews& views = engine.Service<WebViews>();
    EXPECT_FALSE(views.Available()) << "views are off until the app turns them on";
    int made = 0;
    views.SetFactory([&]() -> std::unique_ptr<WebView> {
        ++made;
        return std::make_unique<RecordingWebView>(engine);
    });
    EXPECT_TRUE(views.Available());
    EXPECT_EQ(views.UnavailableReason(), "");
    std::unique_ptr<WebView> view = views.Create();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<RecordingWebView*>(view.get()), nullptr);
    EXPECT_EQ(made, 1);
    // Without a factory the service falls back to its own setting, which is still off here.
    views.SetFactory(nullptr);
    EXPECT_FALSE(views.Available());
    EXPECT_EQ(views.Create(), nullptr);
}

} // namespace
