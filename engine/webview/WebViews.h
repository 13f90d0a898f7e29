#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"
#include "engine/webview/WebView.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

namespace detail {
struct WebViewToolkit;
}

/// The engine's web views: engine.Service<WebViews>(). An EngineModule (FrameBegin) that pumps the toolkit's
/// events and delivers the views' callbacks on the main thread. Views are WebKitGTK views in undecorated
/// windows of their own, kept above the game's window and placed over its picture (SetHostRect). They are
/// off until SetEnabled(true); the toolkit starts at the first Available() or Create() that needs it, when a
/// display is named by DISPLAY or WAYLAND_DISPLAY. Pages keep their storage in <dataDir>/webview/
/// (nothing is kept without a data directory). Main thread only.
class WebViews : public EngineService, public EngineModule {
public:
    explicit WebViews(Engine& engine);
    /// Destroys the toolkit objects of every view still alive; those views stay as inert shells.
    ~WebViews() override;
    WebViews(const WebViews&) = delete;
    WebViews& operator=(const WebViews&) = delete;

    /// Whether views can be made: a factory is set, or a display, the toolkit started, and not disabled.
    bool Available();
    /// Why not ("" when available), for log lines.
    std::string UnavailableReason();
    /// The app turns views on when the game has a window; headless runs and tests leave them off unless
    /// they turn them on.
    void SetEnabled(bool enabled);
    bool Enabled() const { return mEnabled; }
    /// The game window's picture on the screen, in screen pixels, so views can cover it (the app keeps it
    /// current). Until it is set, views cover the first monitor.
    void SetHostRect(int x, int y, int width, int height);
    /// A new hidden view covering the host rectangle, or nullptr (logged once) when unavailable.
    std::unique_ptr<WebView> Create();
    /// Replaces how views are made (tests of code that uses views without a display install a factory that
    /// makes RecordingWebViews); an empty factory restores WebKit.
    void SetFactory(std::function<std::unique_ptr<WebView>()> factory);

    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    /// Runs the toolkit's pending events, advances fades and delivers the views' callbacks.
    void OnFrameBegin() override;

private:
    /// Starts GTK (once per process) and this service's WebKit context; false with mReason set.
    bool StartToolkit();

    Engine& mEngine;
    bool mEnabled = false;
    bool mLoggedUnavailable = false;
    std::string mReason;
    std::function<std::unique_ptr<WebView>()> mFactory;
    std::unique_ptr<detail::WebViewToolkit> mToolkit;
};

} // namespace engine
