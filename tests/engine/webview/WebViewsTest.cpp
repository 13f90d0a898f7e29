/*
 * Runs the WebViews service against real WebKit windows on a virtual display, with pages from a
 * loopback server. The suite shares one engine, server and data directory, and each test makes its
 * own view. Loads, script answers, page messages and snapshots come back through callbacks while
 * the engine runs frames, so tests start something and then call RunUntil, or RunFor to show that
 * nothing happens. Window state is read through GTK directly. The last test stands outside the
 * fixture and covers a service that is off or has no display.
 */
#include "engine/webview/WebViews.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/PngDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Fades advance by this step and not by wall-clock time, so 60 frames make exactly one second of
// fade.
constexpr float kFrame = 1.0f / 60.0f;
// Where the tests' game picture sits on the virtual screen.
constexpr int kHostX = 100;
constexpr int kHostY = 200;
// Views take this size for their window, and snapshots come out with the same number of pixels.
constexpr int kHostWidth = 360;
constexpr int kHostHeight = 640;

// Other tests rely on details here: the title is read by a script, the link is clicked by its id,
// and the background without a margin gives the snapshot test a known colour.
const char* kPage = R"(<!doctype html>
<html><head><title>activity</title></head>
<body style="margin:0;background:#33aa66">
<a id="close" href="velmoor://webClose?from=link">close</a>
</body></html>)";

// The inline script posts as soon as it is parsed, so the message is sent before the load has
// ended. Its %5B1%5D decodes to [1].
const char* kPostingPage = R"(<!doctype html>
<html><body><script>
window.webkit.messageHandlers.velmoor.postMessage("velmoor://updateAssets?values=%5B1%5D");
</script></body></html>)";

EngineOptions WithDataDir(const std::string& dir) {
    EngineOptions options;
    options.dataDir = dir;
    return options;
}

/// A loopback port where nothing listens: loads from it fail at once.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still zero, so bind picks a free one and getsockname reads back
    // which. The socket never listens, and closing it gives the port back.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

/// The GTK window of the only web view alive, or nullptr.
GtkWindow* ViewWindow() {
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
        // Comparing the type's name finds the web view without WebKit's headers. Were there
        // several, the last one in the list would win, hence the rule of one live view.
        if (child != nullptr && std::strcmp(G_OBJECT_TYPE_NAME(child), "WebKitWebView") == 0) {
            found = GTK_WINDOW(item->data);
        }
    }
    // GTK hands over the list but no references to the windows in it, so only the list is freed.
    // The returned pointer is borrowed and is good only as long as the view's window exists.
    g_list_free(windows);
    return found;
}

/// Puts a key press or a close request from the window system into GDK's queue for the view's window.
void SendToWindow(GtkWindow* window, GdkEventType type) {
    GdkDisplay* display = gdk_display_get_default();
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
    // The window has a GDK window only once it is realized, which is why callers show the view
    // first.
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
    event->any.send_event = TRUE;
    // A close request needs no more than its window, but a key press also carries a key value, a
    // hardware keycode and the keyboard it came from.
    if (type == GDK_KEY_PRESS) {
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = GDK_KEY_Escape;
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        // The keycode for Escape depends on the display's keymap, so it is looked up. The array is
        // allocated only when an entry was found, and then has to be freed here.
        if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Escape, &keys,
                                              &count)) {
            event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            g_free(keys);
        }
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    }
    // gdk_event_put queues a copy, so the original is still ours to free. The copy is handled when
    // the GTK main loop next runs, not during this call.
    gdk_event_put(event);
    gdk_event_free(event);
}

/// One engine with its web views, a page server and a data directory for the whole suite: WebKit's
/// processes start once.
class WebViewsTest : public testing::Test {
protected:
    // The display comes first because GTK needs one before the service can be available. Failures
    // are only stored here; SetUp reports them for each test.
    static void SetUpTestSuite() {
        sDisplayReady = testsupport::VirtualDisplay::Ensure(sDisplayError);
        sServer = std::make_unique<testsupport::LoopbackServer>();
        httplib::Server& server = sServer->Server();
        // WebKit's network process keeps its connections open for reuse and outlives the engine; a
        // connection per request lets the server stop without waiting for them.
        server.set_keep_alive_max_count(1);
        server.set_keep_alive_timeout(1);
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kPage, "text/html");
        });
        server.Get("/post", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kPostingPage, "text/html");
        });
        // Echoes the Cookie header as page text, which lets a test read what WebKit really sent
        // and not just what the page's script sees.
        server.Get("/cookie", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("<html><body>" + req.get_header_value("Cookie") + "</body></html>", "text/html");
        });
        // The attachment header makes WebKit treat the answer as a download instead of a page. The
        // file name is distinctive so that the test can look for it on disk.
        server.Get("/download", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Disposition", "attachment; filename=\"velmoor-webview-test.bin\"");
            res.set_content("not for the player's disk", "application/octet-stream");
        });
        // The routes are registered before the server starts, so no request can arrive ahead of
        // its handler.
        sServerReady = sServer->Start();
        sDir = std::make_unique<testsupport::TempDir>();
        sEngine = std::make_unique<Engine>(WithDataDir(sDir->Str()));
        sViews = &sEngine->Service<WebViews>();
        sViews->SetEnabled(true);
        sViews->SetHostRect(kHostX, kHostY, kHostWidth, kHostHeight);
    }

    static void TearDownTestSuite() {
        // The engine goes first, while the server and the data directory it uses still exist.
        // sViews points into the engine and must not be used after this.
        sEngine.reset();
        sServer.reset();
        sDir.reset();
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use sViews
        // without checking it.
        ASSERT_TRUE(sDisplayReady) << sDisplayError;
        ASSERT_TRUE(sServerReady);
        ASSERT_TRUE(sViews->Available()) << sViews->UnavailableReason();
    }

    /// Runs frames until `done` holds (or a generous deadline passes).
    static bool RunUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil(
            [&] {
                // The frame comes before the check because callbacks are delivered in frames;
                // waiting without running them would never see a result.
                sEngine->RunFrame(kFrame);
                return done();
            },
            std::chrono::seconds(30));
    }

    /// Runs frames for about this much wall-clock time, for things that must not happen.
    static void RunFor(std::chrono::milliseconds wall) {
        // Frames follow one another without a pause, so their number varies with the machine. Only
        // the wall-clock time is meaningful, which WebKit's own processes need to send anything
        // late.
        const auto end = std::chrono::steady_clock::now() + wall;
        while (std::chrono::steady_clock::now() < end) {
            sEngine->RunFrame(kFrame);
        }
    }

    /// A new view with `path` loaded.
    static std::unique_ptr<WebView> LoadedView(const std::string& path) {
        std::unique_ptr<WebView> view = sViews->Create();
        if (view == nullptr) {
            return nullptr;
        }
        bool loaded = false;
        view->OnLoadFinished([&](const std::string&, bool) { loaded = true; });
        view->Load(sServer->Url(path));
        // The ok flag is not looked at: a failed load also counts as loaded. A null result means
        // that no view was made or that no end of the load came in time.
        if (!RunUntil([&] { return loaded; })) {
            return nullptr;
        }
        // The handler refers to a local variable of this function, so it has to be removed before
        // returning.
        view->OnLoadFinished(nullptr);
        return view;
    }

    /// The answer of one script.
    static std::pair<std::string, std::string> Evaluate(WebView& view, const std::string& script) {
        std::optional<std::pair<std::string, std::string>> answer;
        view.EvaluateScript(script,
                            [&](std::string code, std::string value) { answer.emplace(code, value); });
        // An answer from inside EvaluateScript itself would break the promise that callbacks come
        // only in frames.
        EXPECT_FALSE(answer) << "the answer waits for a frame";
        EXPECT_TRUE(RunUntil([&] { return answer.has_value(); })) << script;
        // After a timeout the code "none" is returned, so the caller's comparison fails without
        // reading an empty optional.
        return answer.value_or(std::pair<std::string, std::string>{"none", ""});
    }

    // GoogleTest makes a new fixture object for each test, so whatever the suite shares has to be
    // static.
    static inline bool sDisplayReady = false;
    static inline bool sServerReady = false;
    static inline std::string sDisplayError;
    static inline std::unique_ptr<testsupport::LoopbackServer> sServer;
    static inline std::unique_ptr<testsupport::TempDir> sDir;
    static inline std::unique_ptr<Engine> sEngine;
    static inline WebViews* sViews = nullptr;
};

TEST_F(WebViewsTest, LoadsPagesAndReportsTheirEnd) {
    std::unique_ptr<WebView> view = sViews->Create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Url(), "");
    EXPECT_FALSE(view->IsShown());
    std::vector<std::pair<std::string, bool>> finished;
    view->OnLoadFinished([&](const std::string& url, bool ok) { finished.emplace_back(url, ok); });

    view->Load(sServer->Url("/page"));
    ASSERT_TRUE(RunUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished[0], std::make_pair(sServer->Url("/page"), true));
    EXPECT_EQ(view->Url(), sServer->Url("/page"));

    // A failed load is reported with the address that was asked for, while Url() keeps naming the
    // page on show.
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/page";
    view->Load(unreachable);
    EXPECT_EQ(view->Url(), sServer->Url("/page")) << "until another page is shown";
    ASSERT_TRUE(RunUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished[1], std::make_pair(unreachable, false));

    // Only web addresses load; the page stays as it was.
    testsupport::LogCapture log;
    const std::string before = view->Url();
    for (const char* refused : {"file:///etc/hostname", "javascript:alert(1)", "velmoor://webClose", ""}) {
        view->Load(refused);
    }
    RunFor(std::chrono::milliseconds(300));
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(view->Url(), before);
    // Each of the four refused addresses gives one warning, and finished stays at 2, so a refusal
    // is not reported as a failed load.
    EXPECT_EQ(log.Warnings().size(), 4u);

    // A page's file offer is no download to the player's disk.
    view->Load(sServer->Url("/download"));
    ASSERT_TRUE(
        RunUntil([&] { return log.Contains("download of " + sServer->Url("/download") + " was refused"); }));
    RunFor(std::chrono::milliseconds(300));
    // This is null when the user has no download directory configured; the home directory is
    // checked in that case.
    const gchar* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    const std::filesystem::path offered =
        std::filesystem::path(downloads != nullptr ? downloads : g_get_home_dir()) /
        "velmoor-webview-test.bin";
    EXPECT_FALSE(std::filesystem::exists(offered)) << offered;
    EXPECT_EQ(view->Url(), before);
}

TEST_F(WebViewsTest, ScriptsAnswerWithACodeAndTheirResult) {
    std::unique_ptr<WebView> view = sViews->Create();
    ASSERT_NE(view, nullptr);
    const auto beforeLoad = Evaluate(*view, "1 + 2");
    EXPECT_EQ(beforeLoad.first, WebView::kScriptNoPage);

    // The new view is loaded before the assignment destroys the old one, so two views exist for a
    // moment.
    view = LoadedView("/page");
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* script;
        std::string_view code;
        const char* value;
    };
    // Strings come back bare, objects as JSON and undefined as an empty string. The order matters:
    // activityInit('x', 'y') stores x + y in window.got, and the last case reads xy, which shows
    // that scripts share the page's state.
    const Case cases[] = {
        {"1 + 2", WebView::kScriptRan, "3"},
        {"'it\\'s'", WebView::kScriptRan, "it's"},
        {"({a: [1, 'b'], c: true})", WebView::kScriptRan, R"({"a":[1,"b"],"c":true})"},
        {"undefined", WebView::kScriptRan, ""},
        {"document.title", WebView::kScriptRan, "activity"},
        {"function activityInit(a, b) { window.got = a + b; return 'ok'; } activityInit('x', 'y')",
         WebView::kScriptRan, "ok"},
        {"window.got", WebView::kScriptRan, "xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto [code, value] = Evaluate(*view, c.script);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(value, c.value);
    }
    const auto [code, value] = Evaluate(*view, "throw new Error('boom')");
    EXPECT_EQ(code, WebView::kScriptThrew);
    EXPECT_NE(value.find("boom"), std::string::npos) << value;
    // A syntax error gets the same code as an exception thrown while running.
    EXPECT_EQ(Evaluate(*view, "this is no script").first, WebView::kScriptThrew);
}

TEST_F(WebViewsTest, PageMessagesArriveWithThePageAddress) {
    std::unique_ptr<WebView> view = sViews->Create();
    ASSERT_NE(view, nullptr);
    std::vector<WebViewMessage> messages;
    view->OnMessage([&](const WebViewMessage& message) { messages.push_back(message); });
    int loads = 0;
    view->OnLoadFinished([&](const std::string&, bool) { ++loads; });

    // The page posts while it loads.
    view->Load(sServer->Url("/post"));
    // Waits for both, as the message and the end of the load may come in either order.
    ASSERT_TRUE(RunUntil([&] { return !messages.empty() && loads == 1; }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (WebViewMessage{"updateAssets", {{"values", "[1]"}}, sServer->Url("/post")}));

    // A link and a location change to a message address are messages and leave the page where it is.
    view->Load(sServer->Url("/page"));
    ASSERT_TRUE(RunUntil([&] { return loads == 2; }));
    // Starting from empty again lets the checks below count from one.
    messages.clear();
    // The trailing 1 gives the script a plain result of its own, whatever the click does.
    EXPECT_EQ(Evaluate(*view, "document.getElementById('close').click(); 1").first, WebView::kScriptRan);
    ASSERT_TRUE(RunUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], (WebViewMessage{"webClose", {{"from", "link"}}, sServer->Url("/page")}));
    EXPECT_EQ(Evaluate(*view, "location.href = 'velmoor://openUrl?url=https%3A%2F%2Fshop.test%2F%3Fa%3D1'; 1")
                  .first,
              WebView::kScriptRan);
    ASSERT_TRUE(RunUntil([&] { return messages.size() == 2; }));
    // The value is decoded after the query has been split, so the encoded ? and = of
    // https%3A%2F%2Fshop.test%2F%3Fa%3D1 end up inside url and make no further argument.
    EXPECT_EQ(messages[1],
              (WebViewMessage{"openUrl", {{"url", "https://shop.test/?a=1"}}, sServer->Url("/page")}));

    // What is no message is logged and dropped; what follows still arrives.
    testsupport::LogCapture log;
    // The plain text, the object and the broken escape %zz make the three warnings. The valid
    // message is posted last, so its arrival shows that the ones before it have been dealt with.
    Evaluate(
        *view,
        "const h = window.webkit.messageHandlers.velmoor; h.postMessage('hello'); h.postMessage({a: 1}); "
        "h.postMessage('velmoor://bad?x=%zz'); h.postMessage('velmoor://webClose'); 1");
    ASSERT_TRUE(RunUntil([&] { return messages.size() == 3; }));
    EXPECT_EQ(messages[2].path, "webClose");
    EXPECT_EQ(log.Warnings().size(), 3u);
    RunFor(std::chrono::milliseconds(200));
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(loads, 2) << "message addresses load nothing";
    EXPECT_EQ(view->Url(), sServer->Url("/page"));
}

TEST_F(WebViewsTest, ShowAndHideFadeFromAnEdgeAndEndExactly) {
    std::unique_ptr<WebView> view = LoadedView("/page");
    ASSERT_NE(view, nullptr);
    GtkWindow* window = ViewWindow();
    ASSERT_NE(window, nullptr);
    // The window already exists for a view that was not shown yet; it is merely hidden.
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(window)));

    view->Show(WebViewEdge::Top, 1.0f);
    EXPECT_TRUE(view->IsShown());
    sEngine->RunFrames(30, kFrame); // half of the fade
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window)));
    const double midOpacity = gtk_widget_get_opacity(GTK_WIDGET(window));
    // The bounds are wide so that the test holds for different fade curves, yet they exclude both
    // ends.
    EXPECT_GT(midOpacity, 0.2);
    EXPECT_LT(midOpacity, 0.8);
    int x = 0;
    int y = 0;
    gtk_window_get_position(window, &x, &y);
    EXPECT_EQ(x, kHostX);
    // With the host at 200 and a height of 640, y must lie between -440, fully above the picture,
    // and 72. A straight slide would be at 200 - 320 = -120 by now.
    EXPECT_LT(y, kHostY - kHostHeight / 5) << "still sliding down from above";
    EXPECT_GT(y, kHostY - kHostHeight);

    // Together with the first 30 this makes 61 frames, one more than a second needs, so rounding
    // in the summed float steps cannot leave the fade unfinished.
    sEngine->RunFrames(31, kFrame);
    EXPECT_DOUBLE_EQ(gtk_widget_get_opacity(GTK_WIDGET(window)), 1.0);
    // The window system moves windows in its own time, so the position is polled, whereas the
    // opacity is exact right after the frames.
    ASSERT_TRUE(RunUntil([&] {
        gtk_window_get_position(window, &x, &y);
        return x == kHostX && y == kHostY;
    }));
    int width = 0;
    int height = 0;
    gtk_window_get_size(window, &width, &height);
    EXPECT_EQ(width, kHostWidth);
    EXPECT_EQ(height, kHostHeight);

    // 0.35 seconds are 21 frames. After 5 the window is still fading, after 25 it must be gone.
    // IsShown() turns false at once and does not wait for the fade.
    view->Hide(WebViewEdge::Top, 0.35f);
    EXPECT_FALSE(view->IsShown());
    sEngine->RunFrames(5, kFrame);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window))) << "fading out";
    sEngine->RunFrames(20, kFrame);
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(window)));

    // Without a duration it is there (or gone) at once.
    view->Show();
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window)));
    EXPECT_DOUBLE_EQ(gtk_widget_get_opacity(GTK_WIDGET(window)), 1.0);
    view->Hide();
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(window)));
}

TEST_F(WebViewsTest, LeavingThePageAsksTheHandler) {
    std::unique_ptr<WebView> view = LoadedView("/page");
    ASSERT_NE(view, nullptr);
    GtkWindow* window = ViewWindow();
    ASSERT_NE(window, nullptr);
    int asked = 0;
    bool answer = false;
    view->OnShouldClose([&] {
        ++asked;
        return answer;
    });
    // Two kinds of request with two answers each ask the handler four times, the number checked at
    // the end of the test.
    for (GdkEventType request : {GDK_KEY_PRESS, GDK_DELETE}) {
        for (bool allow : {false, true}) {
            SCOPED_TRACE(std::string(request == GDK_KEY_PRESS ? "Esc" : "close") +
                         (allow ? ", allowed" : ", refused"));
            view->Show();
            // The event needs a window that is already on the display, so it gets some frames
            // first.
            sEngine->RunFrames(2, kFrame);
            answer = allow;
            const int before = asked;
            // Only a queued event takes the same route as a real key or close button; calling the
            // view directly would leave GTK's handling untested.
            SendToWindow(window, request);
            ASSERT_TRUE(RunUntil([&] { return asked == before + 1; }));
            EXPECT_EQ(view->IsShown(), !allow);
            EXPECT_EQ(gtk_widget_get_visible(GTK_WIDGET(window)), !allow);
        }
    }
    // Without a handler it closes.
    view->OnShouldClose(nullptr);
    view->Show();
    sEngine->RunFrames(2, kFrame);
    SendToWindow(window, GDK_KEY_PRESS);
    ASSERT_TRUE(RunUntil([&] { return !view->IsShown(); }));
    EXPECT_EQ(asked, 4);
}

TEST_F(WebViewsTest, SnapshotIsAPngOfThePage) {
    std::unique_ptr<WebView> view = LoadedView("/page");
    ASSERT_NE(view, nullptr);
    // Hidden, the page is laid out at the size it will be shown at; shown, it is what the player sees.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown) {
            view->Show();
        }
        const std::string path = sDir->File(shown ? "shown.png" : "hidden.png");
        // The optional keeps "no answer yet" apart from "answered with false".
        std::optional<bool> written;
        view->SaveSnapshot(path, [&](bool ok) { written = ok; });
        ASSERT_TRUE(RunUntil([&] { return written.has_value(); }));
        ASSERT_TRUE(*written);
        const std::optional<std::string> bytes = Resources::ReadFile(path);
        ASSERT_TRUE(bytes.has_value());
        const std::optional<RgbaImage> image = PngDecoder::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, kHostWidth);
        EXPECT_EQ(image->height, kHostHeight);
        // Pixels are four bytes each, row by row. For 360 x 640 the centre is pixel 320 * 360 +
        // 180 = 115380, at byte 461520, and it must hold the page's background colour 33 aa 66.
        const size_t centre = (static_cast<size_t>(image->height / 2) * image->width + image->width / 2) * 4;
        EXPECT_EQ(image->pixels[centre], 0x33);
        EXPECT_EQ(image->pixels[centre + 1], 0xaa);
        EXPECT_EQ(image->pixels[centre + 2], 0x66);
    }

    testsupport::LogCapture log;
    std::optional<bool> written;
    // The directory does not exist, so writing fails. The callback still comes, with false, and
    // one warning is logged.
    view->SaveSnapshot(sDir->File("missing/dir/x.png"), [&](bool ok) { written = ok; });
    ASSERT_TRUE(RunUntil([&] { return written.has_value(); }));
    EXPECT_FALSE(*written);
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(WebViewsTest, DestroyedViewsNeverCallBack) {
    std::unique_ptr<WebView> view = LoadedView("/page");
    ASSERT_NE(view, nullptr);
    bool called = false;
    // The page is busy when the view goes, so the answer would come afterwards.
    view->EvaluateScript("const end = Date.now() + 300; while (Date.now() < end) {} 1",
                         [&](std::string, std::string) { called = true; });
    view->SaveSnapshot(sDir->File("late.png"), [&](bool) { called = true; });
    // One frame passes with both requests under way, so the view is destroyed in the middle of its
    // work.
    sEngine->RunFrame(kFrame);
    view.reset();
    // 800 ms is well beyond the script's 300 ms of busy waiting, so a late answer would have had
    // time to show up.
    RunFor(std::chrono::milliseconds(800));
    EXPECT_FALSE(called);
    EXPECT_EQ(ViewWindow(), nullptr);

    // A handler that destroys its own view ends that view's deliveries, the rest of the frame's included.
    view = LoadedView("/page");
    ASSERT_NE(view, nullptr);
    int messages = 0;
    // The view is destroyed while its own handler is running, so whoever calls the handler must
    // not touch the view afterwards. The second message and the script's answer have to be
    // dropped, leaving the count at one.
    view->OnMessage([&](const WebViewMessage&) {
        ++messages;
        view.reset();
    });
    view->EvaluateScript("const h = window.webkit.messageHandlers.velmoor; h.postMessage('velmoor://a'); "
                         "h.postMessage('velmoor://b'); 1",
                         [&](std::string, std::string) { called = true; });
    ASSERT_TRUE(RunUntil([&] { return messages > 0; }));
    RunFor(std::chrono::milliseconds(300));
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(called);
}

TEST_F(WebViewsTest, ViewsOfAGoneServiceAreInert) {
    testsupport::TempDir dir;
    std::unique_ptr<WebView> view;
    bool called = false;
    {
        // A second engine with its own data directory is destroyed at the end of this block, while
        // the view declared outside lives on with a load pending and its window shown.
        Engine other(WithDataDir(dir.Str()));
        WebViews& views = other.Service<WebViews>();
        views.SetEnabled(true);
        view = views.Create();
        ASSERT_NE(view, nullptr);
        view->OnLoadFinished([&](const std::string&, bool) { called = true; });
        view->Load(sServer->Url("/page"));
        view->Show();
    }
    EXPECT_EQ(ViewWindow(), nullptr) << "the service took its window with it";
    testsupport::LogCapture log;
    view->Load(sServer->Url("/page"));
    view->EvaluateScript("1", [&](std::string, std::string) { called = true; });
    view->Show(WebViewEdge::Top, 0.35f);
    // The view's own engine is gone, so the suite's engine runs the frames in which a stray
    // callback could appear.
    RunFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(called);
    // Three calls on the orphaned view give a single warning.
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{
                                  "a web view outlived the engine's web views; it does nothing any more"});
    // Destroying the view has to work without its service too.
    view.reset();
}

TEST_F(WebViewsTest, ClearCacheForgetsCookiesAndStorageStaysInTheDataDirectory) {
    std::unique_ptr<WebView> view = LoadedView("/page");
    ASSERT_NE(view, nullptr);
    // With max-age the cookie outlives the page and is sent along with later requests.
    EXPECT_EQ(Evaluate(*view, "document.cookie = 'seen=1; max-age=3600'; document.cookie").second, "seen=1");
    // Loads the echo page and returns its text, which is the Cookie header as the server received
    // it, or empty when none was sent.
    const auto cookieSent = [&] {
        bool loaded = false;
        view->OnLoadFinished([&](const std::string&, bool) { loaded = true; });
        view->Load(sServer->Url("/cookie"));
        EXPECT_TRUE(RunUntil([&] { return loaded; }));
        return Evaluate(*view, "document.body.textContent").second;
    };
    EXPECT_EQ(cookieSent(), "seen=1");
    EXPECT_TRUE(std::filesystem::is_directory(sDir->Path() / "webview"));

    view->ClearCache();
    // Clearing runs in WebKit's network process; the next loads show when it is done.
    EXPECT_TRUE(RunUntil([&] { return cookieSent().empty(); }));
}

// A plain TEST on purpose of its branch: it uses its own engine and asks for no virtual display,
// since the lack of one is what it checks.
TEST(WebViewsUnavailableTest, OffOrWithoutADisplayNoViewIsMade) {
    Engine engine;
    WebViews& views = engine.Service<WebViews>();
    testsupport::LogCapture log;
    EXPECT_FALSE(views.Available());
    EXPECT_EQ(views.UnavailableReason(), "web views are turned off");
    EXPECT_EQ(views.Create(), nullptr);
    EXPECT_EQ(views.Create(), nullptr);
    // Create was called twice while the service was off, yet the reason is logged a single time.
    EXPECT_EQ(log.Warnings().size(), 1u) << "logged once";
    engine.RunFrames(2);

    // An earlier test in the same process may have opened a display, and GTK keeps it. Changing
    // the environment would then have no effect, so the rest is skipped.
    if (gdk_display_get_default() != nullptr) {
        GTEST_SKIP() << "GTK already runs on a display in this process";
    }
    // Copied into strings because the pointers from getenv may not survive the unsetenv calls
    // below.
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    const std::string wayland =
        std::getenv("WAYLAND_DISPLAY") != nullptr ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    views.SetEnabled(true);
    EXPECT_FALSE(views.Available());
    EXPECT_EQ(views.UnavailableReason(), "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    EXPECT_EQ(views.Create(), nullptr);
    engine.RunFrames(2);
    // Puts the environment back for later tests; a variable that was unset or empty before stays
    // unset.
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    if (!wayland.empty()) {
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    }
}

} // namespace
