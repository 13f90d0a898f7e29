#include "engine/webview/WebViews.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/webview/detail/DesktopWebView.h"
#include "engine/webview/detail/WebViewToolkit.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

/// Toolkit events run per frame at most; what is left waits for the next frame, so that a flood of them
/// cannot stall the game.
constexpr int kMaxToolkitIterations = 100;

/// GTK starts once per process and never stops.
struct GtkStart {
    bool tried = false;
    bool ok = false;
    std::string error;
};

GtkStart& Gtk() {
    static GtkStart sStart;
    return sStart;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

WebKitWebsiteDataManager* MakeDataManager(const std::string& dataDir) {
    if (dataDir.empty()) {
        return webkit_website_data_manager_new_ephemeral();
    }
    const std::filesystem::path base = std::filesystem::path(dataDir) / "webview";
    return webkit_website_data_manager_new("base-data-directory", (base / "data").c_str(),
                                           "base-cache-directory", (base / "cache").c_str(), nullptr);
}

/// The game's pages have nothing to download, and a file a page offers would land in the player's
/// downloads folder.
void RefuseDownload(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer /*data*/) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    Log::Warning("a web page's download of " + Log::Excerpt(uri != nullptr ? uri : "") + " was refused");
    webkit_download_cancel(download);
}

} // namespace

WebViews::WebViews(Engine& engine)
    : mEngine(engine), mToolkit(std::make_unique<detail::WebViewToolkit>(engine)) {}

WebViews::~WebViews() {
    const std::vector<detail::DesktopWebView*> views = mToolkit->views;
    for (detail::DesktopWebView* view : views) {
        view->Detach();
    }
}

bool WebViews::Available() {
    if (mFactory) {
        return true;
    }
    if (!mEnabled) {
        mReason = "web views are turned off";
        return false;
    }
    return StartToolkit();
}

std::string WebViews::UnavailableReason() {
    return Available() ? "" : mReason;
}

void WebViews::SetEnabled(bool enabled) {
    mEnabled = enabled;
}

void WebViews::SetHostRect(int x, int y, int width, int height) {
    // A minimised window has no picture; the views keep the last place they had.
    const detail::ScreenArea host{x, y, width, height};
    if (width <= 0 || height <= 0 || host == mToolkit->host) {
        return;
    }
    mToolkit->host = host;
    const std::vector<detail::DesktopWebView*> views = mToolkit->views;
    for (detail::DesktopWebView* view : views) {
        view->Place();
    }
}

std::unique_ptr<WebView> WebViews::Create() {
    if (mFactory) {
        return mFactory();
    }
    if (!Available()) {
        if (!mLoggedUnavailable) {
            mLoggedUnavailable = true;
            Log::Warning("no web view can be made: " + mReason);
        }
        return nullptr;
    }
    return std::make_unique<detail::DesktopWebView>(*mToolkit);
}

void WebViews::SetFactory(std::function<std::unique_ptr<WebView>()> factory) {
    mFactory = std::move(factory);
}

bool WebViews::StartToolkit() {
    if (mToolkit->context != nullptr) {
        return true;
    }
    GtkStart& gtk = Gtk();
    if (!gtk.tried) {
        const std::string x11 = Environment("DISPLAY");
        const std::string wayland = Environment("WAYLAND_DISPLAY");
        if (x11.empty() && wayland.empty()) {
            mReason = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        gtk.tried = true;
        // GTK would switch the whole process to the user's locale, and with it how the game's numbers are
        // printed and read.
        gtk_disable_setlocale();
        // The game's SDL window is an X11 window (XWayland under Wayland); views placed over it must use the
        // same coordinates, which only X11 gives a client.
        gdk_set_allowed_backends("x11,*");
        gtk.ok = gtk_init_check(nullptr, nullptr) != FALSE;
        if (!gtk.ok) {
            gtk.error = "GTK cannot open the display " + (x11.empty() ? wayland : x11);
        }
    }
    if (!gtk.ok) {
        mReason = gtk.error;
        return false;
    }

    WebKitWebsiteDataManager* data = MakeDataManager(mEngine.DataDir());
    webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    // Passwords a page offers to keep would go to the desktop's keyring, outside the game's data directory.
    webkit_website_data_manager_set_persistent_credential_storage_enabled(data, FALSE);
    mToolkit->context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // The page process runs in bubblewrap's sandbox (it works as root under Xvfb as well); it must be
    // asked for before the first page process starts.
    webkit_web_context_set_sandbox_enabled(mToolkit->context, TRUE);
    webkit_web_context_set_cache_model(mToolkit->context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    g_signal_connect(mToolkit->context, "download-started", G_CALLBACK(RefuseDownload), nullptr);

    mToolkit->settings = webkit_settings_new();
    // Pages draw in software: a virtual X server has no GPU, Mesa's software GL in the page process only
    // costs time, and the activity pages need no compositing.
    webkit_settings_set_hardware_acceleration_policy(mToolkit->settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras(mToolkit->settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(mToolkit->settings, FALSE);

    if (mToolkit->host.width <= 0) {
        GdkRectangle geometry{0, 0, 0, 0};
        if (GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0)) {
            gdk_monitor_get_geometry(monitor, &geometry);
        }
        mToolkit->host = detail::ScreenArea{geometry.x, geometry.y, geometry.width, geometry.height};
    }
    Log::Info(std::string("web views start on GDK's ") + G_OBJECT_TYPE_NAME(gdk_display_get_default()) +
              ", storage " +
              (mEngine.DataDir().empty() ? std::string("kept for this run only")
                                         : "in " + mEngine.DataDir() + "/webview"));
    return true;
}

void WebViews::OnFrameBegin() {
    if (mToolkit->context == nullptr) {
        return;
    }
    for (int i = 0; i < kMaxToolkitIterations && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    std::vector<uint64_t> ids;
    for (detail::DesktopWebView* view : mToolkit->views) {
        ids.push_back(view->Id());
    }
    const double now = mEngine.GetClock().RealTime();
    for (uint64_t id : ids) {
        if (detail::DesktopWebView* view = detail::DesktopWebView::Find(id)) {
            view->Advance(now);
        }
    }
    // Each view's events of this frame; those that callbacks cause wait for the next frame. A callback may
    // destroy any view, so each event looks its view up again.
    for (uint64_t id : ids) {
        if (detail::DesktopWebView* view = detail::DesktopWebView::Find(id)) {
            for (std::function<void()>& event : view->TakeEvents()) {
                event();
            }
        }
    }
}

} // namespace engine
