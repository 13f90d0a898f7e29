#pragma once

#include "engine/webview/WebView.h"
#include "engine/webview/detail/WebViewToolkit.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

/// A WebKitGTK view in an undecorated window of its own, placed over the host rectangle and kept above
/// the game's window. Toolkit signals only queue events; the service delivers them in its FrameBegin, each
/// event looking its view up by id first, so a callback that destroys the view ends its view's deliveries.
/// Script and snapshot answers find their view through a ticket; a ticket outlives nothing of the view.
class DesktopWebView final : public WebView {
public:
    /// A hidden view in `toolkit`'s context, which must have been made; listed in its views.
    explicit DesktopWebView(WebViewToolkit& toolkit);
    ~DesktopWebView() override;
    DesktopWebView(const DesktopWebView&) = delete;
    DesktopWebView& operator=(const DesktopWebView&) = delete;

    void SetFrame(int x, int y, int width, int height) override;
    void Load(std::string url) override;
    std::string Url() const override;
    void EvaluateScript(std::string script,
                        std::function<void(std::string code, std::string value)> done) override;
    void Show(WebViewEdge edge, float seconds) override;
    void Hide(WebViewEdge edge, float seconds) override;
    bool IsShown() const override { return mShown; }
    void OnMessage(std::function<void(const WebViewMessage&)> handler) override;
    void OnShouldClose(std::function<bool()> handler) override;
    void OnLoadFinished(std::function<void(const std::string& url, bool ok)> handler) override;
    void ClearCache() override;
    void SaveSnapshot(std::string path, std::function<void(bool ok)> done) override;

    // ---- The service's side -------------------------------------------------------------------------

    /// The live view of this id, or nullptr.
    static DesktopWebView* Find(uint64_t id);
    uint64_t Id() const { return mId; }
    /// Moves a running fade on to `now` (seconds of the engine's real-time clock).
    void Advance(double now);
    /// Places the window over the host rectangle again (it changed).
    void Place();
    /// The events queued so far, oldest first; each finds its view by id and does nothing once it is gone.
    std::vector<std::function<void()>> TakeEvents();
    /// Destroys the toolkit objects and drops every callback; the view stays an inert shell.
    void Detach();

private:
    struct Fade {
        bool running = false;
        WebViewEdge edge = WebViewEdge::None;
        double start = 0.0;
        double duration = 0.0;
        float from = 0.0f;
        float to = 0.0f;
    };
    struct PendingSnapshot {
        std::string path;
        std::function<void(bool)> done;
    };

    static void HandleLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean HandleLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                                     gpointer self);
    static gboolean HandleDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer self);
    static void HandleScriptMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                                    gpointer self);
    static void HandleProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                        gpointer self);
    static gboolean HandleKeyPress(GtkWidget* window, GdkEventKey* event, gpointer self);
    static gboolean HandleDelete(GtkWidget* window, GdkEvent* event, gpointer self);
    static void HandleScriptDone(GObject* source, GAsyncResult* result, gpointer ticket);
    static void HandleSnapshotDone(GObject* source, GAsyncResult* result, gpointer ticket);

    /// Queues a message sent by the page (a velmoor:// address) with the page's address now.
    void QueueMessage(std::string_view text);
    void QueueCloseRequest();
    void Queue(std::function<void()> event);
    /// True, logged once, when the service is gone and the view can do nothing.
    bool Inert();
    /// Sets the window's opacity and offset for the current level and the fade's edge.
    void ApplyLevel();
    /// The window's rectangle when fully shown.
    ScreenArea Target() const;
    void Unmap();
    void DestroyToolkitObjects();

    uint64_t mId;
    WebViewToolkit* mToolkit; // null once detached
    GtkWidget* mWindow = nullptr;
    WebKitWebView* mView = nullptr;
    WebKitUserContentManager* mContent = nullptr;
    GCancellable* mCancellable = nullptr;

    std::optional<ScreenArea> mFrame; // relative to the host; empty: all of it
    bool mShown = false;
    float mLevel = 0.0f; // 0 hidden .. 1 fully shown
    Fade mFade;
    // The address of the document shown as of its commit: a load only asked for, failed or turned into a
    // download leaves it as it was.
    std::string mPageUrl;
    bool mProvisional = false;
    bool mLoadFailed = false;
    std::string mFailedUrl;
    bool mLoggedDetached = false;

    std::function<void(const WebViewMessage&)> mOnMessage;
    std::function<bool()> mOnShouldClose;
    std::function<void(const std::string&, bool)> mOnLoadFinished;
    std::map<uint64_t, std::function<void(std::string, std::string)>> mScripts;
    std::map<uint64_t, PendingSnapshot> mSnapshots;
    std::vector<std::function<void()>> mEvents;
};

} // namespace engine::detail
