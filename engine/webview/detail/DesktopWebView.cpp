/*
 * Drives a web page in a borderless GTK window that is placed over the game's picture. Toolkit
 * signals and async answers do not run the game's callbacks themselves: they put closures into the
 * view's event list, and TakeEvents hands that list out for delivery. Each closure carries the
 * view's id and asks Find for it again before going on, so a view destroyed meanwhile is skipped.
 * Show and Hide start a fade that Advance moves on, and Place turns host, frame and level into a
 * window position. Detach cuts the view off from the toolkit for good.
 */
#include "engine/webview/detail/DesktopWebView.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>

namespace engine::detail {
namespace {

/// Every live view of the process by id: toolkit signals and async answers reach their view through it.
std::unordered_map<uint64_t, DesktopWebView*>& LiveViews() {
    // Built on first use and shared by all views. Nothing locks it, so views have to be created,
    // destroyed and answered on one thread.
    static std::unordered_map<uint64_t, DesktopWebView*> sViews;
    return sViews;
}

// One counter serves view ids and tickets alike. A number is not handed out twice, so a ticket can
// sit in the pending map of at most one view, and a stale id cannot find a newer view. The first
// value is 1.
uint64_t NextId() {
    static uint64_t sNext = 0;
    return ++sNext;
}

// The ticket travels as the pointer's value and points at nothing. No memory is owned by the
// request, so an answer that no view waits for has nothing to free, and the value must never be
// dereferenced.
gpointer TicketData(uint64_t ticket) {
    return reinterpret_cast<gpointer>(static_cast<uintptr_t>(ticket));
}

uint64_t TicketOf(gpointer data) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data));
}

bool IsMessageAddress(std::string_view uri) {
    const std::string_view scheme = WebViewMessage::kScheme;
    // The length is tested first, which keeps both the index and the comparison below inside the
    // address. The colon must follow the scheme directly: a longer scheme that merely starts with
    // the same letters is turned down.
    if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') {
        return false;
    }
    // Only the address is lowered, since schemes ignore case; the constant itself has to be lower
    // case for anything to match.
    return std::equal(scheme.begin(), scheme.end(), uri.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

/// A script's result as the game reads it.
std::string ResultText(JSCValue* value) {
    // Both of JavaScript's empty values become an empty text instead of the words "undefined" or
    // "null". The caller therefore cannot tell them from a script that returned "".
    if (jsc_value_is_undefined(value) || jsc_value_is_null(value)) {
        return "";
    }
    gchar* text = nullptr;
    // Arrays and objects go out as JSON, so [1, 2] arrives as "[1,2]". A function is an object too
    // but has no JSON form, so it takes the plain string conversion below, as numbers and booleans
    // do.
    if ((jsc_value_is_array(value) || jsc_value_is_object(value)) && !jsc_value_is_function(value)) {
        text = jsc_value_to_json(value, 0);
    }
    // Also reached when the JSON conversion gave nothing, so such an object still yields some
    // text.
    if (text == nullptr) {
        text = jsc_value_to_string(value);
    }
    std::string result = text != nullptr ? text : "";
    // The text belongs to the caller in both conversions and was copied just above; g_free accepts
    // null.
    g_free(text);
    return result;
}

} // namespace

// The toolkit's context must exist by now because the view is built in it. The id is drawn first,
// as it is the key under which everything asynchronous finds this view again. Every signal gets
// the raw object as its data, which is why the teardown has to disconnect them all.
DesktopWebView::DesktopWebView(WebViewToolkit& toolkit) : mId(NextId()), mToolkit(&toolkit) {
    LiveViews().emplace(mId, this);
    toolkit.views.push_back(this);
    mCancellable = g_cancellable_new();

    // Connected before the handler is registered, so no message can slip in between.
    mContent = webkit_user_content_manager_new();
    // The part after the double colon is the signal's detail: the handler hears only messages
    // posted under this name, the one registered below.
    const std::string signal = "script-message-received::" + std::string(WebViewMessage::kScheme);
    g_signal_connect(mContent, signal.c_str(), G_CALLBACK(HandleScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler(mContent,
                                                                std::string(WebViewMessage::kScheme).c_str());

    // The context and the content manager can only be given while the view is being constructed,
    // hence the generic constructor with properties.
    mView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", toolkit.context,
                                         "user-content-manager", mContent, "settings", toolkit.settings,
                                         nullptr));
    g_signal_connect(mView, "load-changed", G_CALLBACK(HandleLoadChanged), this);
    g_signal_connect(mView, "load-failed", G_CALLBACK(HandleLoadFailed), this);
    g_signal_connect(mView, "decide-policy", G_CALLBACK(HandleDecidePolicy), this);
    g_signal_connect(mView, "web-process-terminated", G_CALLBACK(HandleProcessTerminated), this);

    mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(mWindow);
    gtk_window_set_title(window, "Velmoor");
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    g_signal_connect(mWindow, "key-press-event", G_CALLBACK(HandleKeyPress), this);
    g_signal_connect(mWindow, "delete-event", G_CALLBACK(HandleDelete), this);
    gtk_container_add(GTK_CONTAINER(mWindow), GTK_WIDGET(mView));
    // The view is marked visible once and for all; from here on only the window around it is shown
    // and hidden.
    gtk_widget_show(GTK_WIDGET(mView));
    // A page loaded while hidden should lay itself out at the size it will be shown at, as a phone's
    // hidden view does, and be able to draw a snapshot: the window gets its X window (unmapped) and the
    // view its size now.
    gtk_widget_realize(mWindow);
    Place();
}

DesktopWebView::~DesktopWebView() {
    Detach();
}

// Safe to repeat: the null toolkit marks a view already detached, so the destructor does nothing
// after the service has called this. It removes the view from the toolkit's list, so a loop over
// that list must not keep iterators across the call.
void DesktopWebView::Detach() {
    if (mToolkit == nullptr) {
        return;
    }
    std::erase(mToolkit->views, this);
    DestroyToolkitObjects();
}

// The order matters. The view first leaves the id table, so nothing can find it any more, then
// drops its callbacks and pending work, then cancels and disconnects, and only then destroys the
// widgets.
void DesktopWebView::DestroyToolkitObjects() {
    LiveViews().erase(mId);
    mToolkit = nullptr;
    mEvents.clear();
    mScripts.clear();
    mSnapshots.clear();
    mOnMessage = nullptr;
    mOnShouldClose = nullptr;
    mOnLoadFinished = nullptr;
    // Answers still on their way come back cancelled and find no ticket; signals must not reach this
    // object once it is gone, however long WebKit keeps its own objects alive.
    g_cancellable_cancel(mCancellable);
    // Done while the three objects are certainly alive, and before the window is destroyed, so
    // that the destruction itself cannot call a handler of this object.
    g_signal_handlers_disconnect_by_data(mContent, this);
    g_signal_handlers_disconnect_by_data(mView, this);
    g_signal_handlers_disconnect_by_data(mWindow, this);
    webkit_user_content_manager_unregister_script_message_handler(
        mContent, std::string(WebViewMessage::kScheme).c_str());
    // The window takes its child, the view, down with it, so the view gets no unref of its own.
    // The content manager and the cancellable were created with a reference held here and are
    // released separately.
    gtk_widget_destroy(mWindow);
    g_object_unref(mContent);
    g_object_unref(mCancellable);
    mWindow = nullptr;
    mView = nullptr;
    mContent = nullptr;
    mCancellable = nullptr;
}

DesktopWebView* DesktopWebView::Find(uint64_t id) {
    auto it = LiveViews().find(id);
    return it == LiveViews().end() ? nullptr : it->second;
}

// ---- Operations -------------------------------------------------------------------------------------------

bool DesktopWebView::Inert() {
    if (mToolkit != nullptr) {
        return false;
    }
    if (!mLoggedDetached) {
        mLoggedDetached = true;
        Log::Warning("a web view outlived the engine's web views; it does nothing any more");
    }
    return true;
}

// A size that is not positive leaves the old frame in force. On a detached view the frame is still
// stored, but Place returns without touching a window.
void DesktopWebView::SetFrame(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("a web view cannot cover " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels; its frame stays as it was");
        return;
    }
    mFrame = ScreenArea{x, y, width, height};
    Place();
}

void DesktopWebView::Load(std::string url) {
    if (Inert()) {
        return;
    }
    // Checked before any state changes, so a refused address leaves the page, its address and a
    // running load alone.
    if (!Device::IsWebUrl(url)) {
        Log::Warning("a web view does not load \"" + Log::Excerpt(url) +
                     "\": only http and https addresses are loaded");
        return;
    }
    // The view's address names the page asked for from here on, before WebKit reports the load's start.
    mProvisional = true;
    webkit_web_view_load_uri(mView, url.c_str());
}

std::string DesktopWebView::Url() const {
    // Between a load's start and its commit the view's own address already names the page asked for; else
    // it is the page shown, changes within the page (history.pushState, a #fragment) included.
    if (mView == nullptr || mProvisional || mPageUrl.empty()) {
        return mPageUrl;
    }
    const gchar* uri = webkit_web_view_get_uri(mView);
    return uri != nullptr ? uri : mPageUrl;
}

// The answer comes through the event list and never from within this call, even when there is no
// page. On a detached view the script is dropped and the callback is not called.
void DesktopWebView::EvaluateScript(std::string script,
                                    std::function<void(std::string code, std::string value)> done) {
    if (Inert()) {
        return;
    }
    if (Url().empty()) {
        Queue([id = mId, done = std::move(done)] {
            if (Find(id) != nullptr && done) {
                done(std::string(kScriptNoPage), "no page is loaded");
            }
        });
        return;
    }
    // The callback waits in the map under its ticket and the request carries only the number. If
    // the view goes first, the map is cleared with it and the late answer finds nothing to call.
    const uint64_t ticket = NextId();
    mScripts.emplace(ticket, std::move(done));
    webkit_web_view_evaluate_javascript(mView, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, mCancellable, HandleScriptDone, TicketData(ticket));
}

void DesktopWebView::Show(WebViewEdge edge, float seconds) {
    if (Inert()) {
        return;
    }
    mShown = true;
    const double now = mToolkit->engine.GetClock().RealTime();
    // The time is scaled by the part still to go, so that turning round in mid-fade keeps the
    // speed. From level 0.25 with 2 seconds asked, the fade runs for 2 * 0.75 = 1.5 seconds. At
    // level 1 the duration is 0, and the next Advance ends the fade.
    mFade = Fade{seconds > 0.0f, edge, now, static_cast<double>(seconds) * (1.0f - mLevel), mLevel, 1.0f};
    if (!mFade.running) {
        mLevel = 1.0f;
    }
    // Opacity and position are set before the window is presented, so it does not appear for a
    // moment at its old place or fully opaque.
    ApplyLevel();
    gtk_window_present(GTK_WINDOW(mWindow));
}

// The view counts as not shown from this call on, though its window stays visible until the fade
// has ended.
void DesktopWebView::Hide(WebViewEdge edge, float seconds) {
    if (Inert()) {
        return;
    }
    mShown = false;
    // Mirrors Show: the time is scaled by the level still visible, so at level 0.5 a 2 second fade
    // takes 1 second. At level 0 there is nothing to fade and the window is unmapped at once.
    const double now = mToolkit->engine.GetClock().RealTime();
    mFade =
        Fade{seconds > 0.0f && mLevel > 0.0f, edge, now, static_cast<double>(seconds) * mLevel, mLevel, 0.0f};
    if (!mFade.running) {
        Unmap();
    }
}

// Replaces the handler before. It is looked up when an event is delivered, not when it is queued,
// so a handler set in between still gets the waiting messages. The two setters below work the same
// way.
void DesktopWebView::OnMessage(std::function<void(const WebViewMessage&)> handler) {
    mOnMessage = std::move(handler);
}

void DesktopWebView::OnShouldClose(std::function<bool()> handler) {
    mOnShouldClose = std::move(handler);
}

void DesktopWebView::OnLoadFinished(std::function<void(const std::string& url, bool ok)> handler) {
    mOnLoadFinished = std::move(handler);
}

void DesktopWebView::ClearCache() {
    if (Inert()) {
        return;
    }
    // Cookies are in the set, so sessions kept in them end. Kinds of data not listed, such as
    // local storage, are kept.
    constexpr auto kForgotten = static_cast<WebKitWebsiteDataTypes>(
        WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE |
        WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE | WEBKIT_WEBSITE_DATA_DOM_CACHE |
        WEBKIT_WEBSITE_DATA_COOKIES);
    // Acts on the shared context, so the other views of the service lose the same data. The time
    // span of 0 means data of any age. The clearing runs on after this returns, and nothing
    // reports its end.
    webkit_website_data_manager_clear(webkit_web_context_get_website_data_manager(mToolkit->context),
                                      kForgotten, 0, nullptr, nullptr, nullptr);
}

void DesktopWebView::SaveSnapshot(std::string path, std::function<void(bool ok)> done) {
    if (Inert()) {
        return;
    }
    // Path and callback wait under the ticket; the file is written only when the picture arrives
    // in HandleSnapshotDone.
    const uint64_t ticket = NextId();
    mSnapshots.emplace(ticket, PendingSnapshot{std::move(path), std::move(done)});
    webkit_web_view_get_snapshot(mView, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                 mCancellable, HandleSnapshotDone, TicketData(ticket));
}

// ---- Placement and fades ----------------------------------------------------------------------------------

ScreenArea DesktopWebView::Target() const {
    const ScreenArea& host = mToolkit->host;
    if (!mFrame) {
        return host;
    }
    // The frame moves with the host: with the host at (100, 50), a frame at (10, 20) lands on
    // (110, 70). It is not clipped, so it may reach beyond the host rectangle.
    return ScreenArea{host.x + mFrame->x, host.y + mFrame->y, mFrame->width, mFrame->height};
}

void DesktopWebView::Place() {
    if (mToolkit == nullptr) {
        return;
    }
    ScreenArea area = Target();
    // GTK accepts no window size below 1, while an empty host rectangle can give 0.
    area.width = std::max(area.width, 1);
    area.height = std::max(area.height, 1);
    // Sliding: the window stands off its place towards the fade's edge by the part not yet shown.
    const float away = mFade.running ? 1.0f - mLevel : 0.0f;
    switch (mFade.running ? mFade.edge : WebViewEdge::None) {
    case WebViewEdge::Top:
        area.y -= static_cast<int>(away * static_cast<float>(area.height));
        break;
    case WebViewEdge::Bottom:
        area.y += static_cast<int>(away * static_cast<float>(area.height));
        break;
    case WebViewEdge::Left:
        area.x -= static_cast<int>(away * static_cast<float>(area.width));
        break;
    case WebViewEdge::Right:
        area.x += static_cast<int>(away * static_cast<float>(area.width));
        break;
    case WebViewEdge::None:
        break;
    }
    GtkWindow* window = GTK_WINDOW(mWindow);
    gtk_window_move(window, area.x, area.y);
    gtk_window_resize(window, area.width, area.height);
    if (!gtk_widget_get_visible(mWindow)) {
        // An unmapped window gets no allocation from GTK; the view is given its size by hand.
        GtkRequisition minimum;
        // GTK expects a widget to have been asked for its preferred size before it is allocated
        // one. The answer itself is not used.
        gtk_widget_get_preferred_size(GTK_WIDGET(mView), &minimum, nullptr);
        GtkAllocation allocation{0, 0, area.width, area.height};
        gtk_widget_size_allocate(GTK_WIDGET(mView), &allocation);
    }
}

void DesktopWebView::ApplyLevel() {
    gtk_widget_set_opacity(mWindow, mLevel);
    Place();
}

// The fade is stopped before Place runs; otherwise the level of 0 would push the window a full
// length off its place. Opacity goes back to 1 and the position to the full area, so the hidden
// page keeps its normal layout. Show sets both anew.
void DesktopWebView::Unmap() {
    mFade.running = false;
    mLevel = 0.0f;
    gtk_widget_hide(mWindow);
    gtk_widget_set_opacity(mWindow, 1.0);
    Place();
}

void DesktopWebView::Advance(double now) {
    if (mToolkit == nullptr || !mFade.running) {
        return;
    }
    const double progress =
        mFade.duration <= 0.0 ? 1.0 : std::clamp((now - mFade.start) / mFade.duration, 0.0, 1.0);
    mLevel = mFade.from + (mFade.to - mFade.from) * static_cast<float>(progress);
    if (progress < 1.0) {
        ApplyLevel();
        return;
    }
    // Sets the exact end value, free of rounding. A fade that ends at 0 was a Hide and unmaps the
    // window; one that ends at 1 places it a last time without an offset.
    mLevel = mFade.to;
    if (mFade.to <= 0.0f) {
        Unmap();
        return;
    }
    mFade.running = false;
    ApplyLevel();
}

// ---- Events -----------------------------------------------------------------------------------------------

void DesktopWebView::Queue(std::function<void()> event) {
    // After a detach nobody collects events any more, so they are dropped here.
    if (mToolkit != nullptr) {
        mEvents.push_back(std::move(event));
    }
}

std::vector<std::function<void()>> DesktopWebView::TakeEvents() {
    // Hands out the whole batch and leaves an empty list. What the handlers queue while the batch
    // runs waits for the next call, and the batch survives even if one of them destroys this view.
    return std::exchange(mEvents, {});
}

void DesktopWebView::QueueMessage(std::string_view text) {
    // The page's address is taken now, since the page may have moved on by the time of delivery.
    // Text that does not parse is dropped here.
    std::optional<WebViewMessage> message = WebViewMessage::Parse(text, Url());
    if (!message) {
        return;
    }
    Queue([id = mId, message = std::move(*message)] {
        if (DesktopWebView* view = Find(id)) {
            // A copy: the handler may destroy the view, and with it the stored handler, while it runs.
            if (auto handler = view->mOnMessage) {
                handler(message);
            }
        }
    });
}

// Without a handler the view hides; with one it hides only on true. The decision falls at
// delivery, outside the toolkit's signal.
void DesktopWebView::QueueCloseRequest() {
    Queue([id = mId] {
        DesktopWebView* view = Find(id);
        if (view == nullptr) {
            return;
        }
        // Copied, because the handler may destroy the view that stores it. For the same reason the
        // view is looked up a second time below before it is hidden.
        const std::function<bool()> handler = view->mOnShouldClose;
        if (handler && !handler()) {
            return;
        }
        if (DesktopWebView* still = Find(id)) {
            still->Hide(WebViewEdge::None, 0.0f);
        }
    });
}

void DesktopWebView::HandleLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* me = static_cast<DesktopWebView*>(self);
    const gchar* uri = webkit_web_view_get_uri(view);
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        // Also covers loads the page starts itself, by a link for example. The failure marks of
        // the load before are cleared so they cannot colour this one's result.
        me->mProvisional = true;
        me->mLoadFailed = false;
        me->mFailedUrl.clear();
        return;
    case WEBKIT_LOAD_REDIRECTED:
        return;
    case WEBKIT_LOAD_COMMITTED:
        me->mProvisional = false;
        // From the commit on the new document is the one shown, so only here does the stored
        // address change.
        me->mPageUrl = uri != nullptr ? uri : "";
        return;
    case WEBKIT_LOAD_FINISHED:
        me->mProvisional = false;
        break;
    }
    // A failed load ends here too: HandleLoadFailed runs first and leaves its marks, and this end
    // then reports the failed address with ok false. One event per load therefore comes from this
    // place alone.
    std::string url = me->mLoadFailed ? me->mFailedUrl : std::string(uri != nullptr ? uri : "");
    me->Queue([id = me->mId, url = std::move(url), ok = !me->mLoadFailed] {
        if (DesktopWebView* target = Find(id)) {
            if (auto handler = target->mOnLoadFinished) {
                handler(url, ok);
            }
        }
    });
}

gboolean DesktopWebView::HandleLoadFailed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* uri,
                                          GError* error, gpointer self) {
    auto* me = static_cast<DesktopWebView*>(self);
    // Only marks the failure and queues nothing, since the finished signal that follows does the
    // reporting. The address of the page shown is left as it was.
    me->mProvisional = false;
    me->mLoadFailed = true;
    me->mFailedUrl = uri != nullptr ? uri : "";
    // A load that a newer one replaced, or that turned into a download (refused and logged as such), is no
    // fault worth a warning.
    if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) &&
        !g_error_matches(error, WEBKIT_POLICY_ERROR,
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        Log::Warning("a web view could not load " + Log::Excerpt(me->mFailedUrl) + ": " +
                     (error != nullptr ? error->message : "unknown error"));
    }
    // Handled: WebKit's own error page would be a second load, reported as a second page end, and the
    // page shown before stays more useful to the game than an error text.
    return TRUE;
}

gboolean DesktopWebView::HandleDecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer self) {
    // Responses are left to WebKit by returning FALSE. New window requests are included, so a
    // message link that asks for a new window works as well.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri == nullptr || !IsMessageAddress(uri)) {
        return FALSE;
    }
    // A link or location change to a message address is a message, not a page to go to.
    webkit_policy_decision_ignore(decision);
    static_cast<DesktopWebView*>(self)->QueueMessage(uri);
    return TRUE;
}

void DesktopWebView::HandleScriptMessage(WebKitUserContentManager* /*manager*/,
                                         WebKitJavascriptResult* result, gpointer self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Only strings are taken. A page that posts an object or a number has to turn it into text
    // itself.
    if (!jsc_value_is_string(value)) {
        Log::Warning("dropping a web page's message: it is no text");
        return;
    }
    gchar* text = jsc_value_to_string(value);
    static_cast<DesktopWebView*>(self)->QueueMessage(text != nullptr ? text : "");
    g_free(text);
}

void DesktopWebView::HandleProcessTerminated(WebKitWebView* /*view*/,
                                             WebKitWebProcessTerminationReason reason, gpointer self) {
    // Only logged: no event is queued and the view is neither hidden nor reloaded.
    const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it used too much memory"
                      : reason == WEBKIT_WEB_PROCESS_CRASHED             ? "it crashed"
                                                                         : "it was ended";
    Log::Warning("the page process of a web view showing " +
                 Log::Excerpt(static_cast<DesktopWebView*>(self)->Url()) + " stopped: " + why);
}

gboolean DesktopWebView::HandleKeyPress(GtkWidget* /*window*/, GdkEventKey* event, gpointer self) {
    // Esc stands in for the phone's back key; both leave the page.
    if (event->keyval != GDK_KEY_Escape && event->keyval != GDK_KEY_Back) {
        return FALSE;
    }
    // Queued instead of asked on the spot, because the game's handler might destroy this window
    // while GTK is still delivering its key. TRUE keeps the key from the page.
    static_cast<DesktopWebView*>(self)->QueueCloseRequest();
    return TRUE;
}

gboolean DesktopWebView::HandleDelete(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer self) {
    static_cast<DesktopWebView*>(self)->QueueCloseRequest();
    // The window stays; the answer decides whether it hides.
    return TRUE;
}

void DesktopWebView::HandleScriptDone(GObject* source, GAsyncResult* result, gpointer ticket) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    std::string code(kScriptRan);
    std::string text;
    if (value != nullptr) {
        text = ResultText(value);
        g_object_unref(value);
    } else {
        // An exception in the script is told apart from a script that could not be run, so the
        // caller can react to each.
        code = g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR, WEBKIT_JAVASCRIPT_ERROR_SCRIPT_FAILED)
                   ? std::string(kScriptThrew)
                   : std::string(kScriptFailed);
        text = error != nullptr ? error->message : "the script did not run";
        g_clear_error(&error);
    }
    // The ticket does not name its view, so each live view is asked. If none knows it the view is
    // gone, and the result is dropped without a call.
    for (auto& [id, view] : LiveViews()) {
        auto pending = view->mScripts.find(TicketOf(ticket));
        if (pending == view->mScripts.end()) {
            continue;
        }
        // Code and text can be moved although this is a loop, because the first match returns. The
        // callback is moved out before its entry is erased.
        view->Queue(
            [id = id, done = std::move(pending->second), code = std::move(code), text = std::move(text)] {
                if (Find(id) != nullptr && done) {
                    done(code, text);
                }
            });
        view->mScripts.erase(pending);
        return;
    }
}

void DesktopWebView::HandleSnapshotDone(GObject* source, GAsyncResult* result, gpointer ticket) {
    GError* error = nullptr;
    // Called whether or not a view still waits, since it hands over the surface or the error that
    // has to be released below.
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    for (auto& [id, view] : LiveViews()) {
        auto pending = view->mSnapshots.find(TicketOf(ticket));
        if (pending == view->mSnapshots.end()) {
            continue;
        }
        // Refers into the pending entry, so it is valid only until the erase below. As the file is
        // written inside this loop, a view that has gone leaves no picture behind.
        const std::string& path = pending->second.path;
        bool ok = false;
        if (surface == nullptr) {
            Log::Warning("a web view could not take the snapshot " + path + ": " +
                         (error != nullptr ? error->message : "unknown error"));
        } else if (const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
                   status != CAIRO_STATUS_SUCCESS) {
            Log::Warning("a web view could not write the snapshot " + path + ": " +
                         cairo_status_to_string(status));
        } else {
            ok = true;
        }
        view->Queue([id = id, done = std::move(pending->second.done), ok] {
            if (Find(id) != nullptr && done) {
                done(ok);
            }
        });
        view->mSnapshots.erase(pending);
        // Leaves the loop and not the function, so that the surface and the error are released on
        // every path.
        break;
    }
    if (surface != nullptr) {
        cairo_surface_destroy(surface);
    }
    g_clear_error(&error);
}

} // namespace engine::detail
