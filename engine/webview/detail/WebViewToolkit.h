#pragma once

#include <webkit2/webkit2.h>

#include <vector>

namespace engine {
class Engine;
}

namespace engine::detail {

class DesktopWebView;

/// A rectangle in screen pixels, origin at the screen's top left.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenArea&) const = default;
};

/// What the views of one WebViews service share: its WebKit context (storage, network and web processes),
/// the settings of its pages, the host rectangle and the engine whose clock times the fades. The service
/// owns it and detaches every view before it goes.
struct WebViewToolkit {
    explicit WebViewToolkit(Engine& owner) : engine(owner) {}
    ~WebViewToolkit() {
        if (settings != nullptr) {
            g_object_unref(settings);
        }
        if (context != nullptr) {
            g_object_unref(context);
        }
    }
    WebViewToolkit(const WebViewToolkit&) = delete;
    WebViewToolkit& operator=(const WebViewToolkit&) = delete;

    Engine& engine;
    WebKitWebContext* context = nullptr;
    WebKitSettings* settings = nullptr;
    ScreenArea host;
    /// The live views, in creation order.
    std::vector<DesktopWebView*> views;
};

} // namespace engine::detail
