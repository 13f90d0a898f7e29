#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// One message a page sent to the game: "velmoor://updateAssets?values=..." gives path "updateAssets" and
/// args {"values": "..."} (percent-decoded once). pageUrl is the address of the page shown when it was sent.
struct WebViewMessage {
    /// The scheme of the addresses that carry messages.
    static constexpr std::string_view kScheme = "velmoor";

    std::string path;
    std::map<std::string, std::string> args;
    std::string pageUrl;

    /// Reads a message address: scheme "velmoor://" (any case), then the path up to '?' or '#', then
    /// key=value pairs joined by '&' up to '#'. Path, keys and values are percent-decoded once; '+' stays
    /// '+'; a key without '=' has the value ""; of a repeated key the last value counts. Nothing, after a
    /// log line, for text that is no such address (another scheme, no path, a bad escape, an empty key).
    static std::optional<WebViewMessage> Parse(std::string_view text, std::string pageUrl);

    bool operator==(const WebViewMessage&) const = default;
};

/// The edge a web view slides in from or out to.
enum class WebViewEdge { None, Top, Bottom, Left, Right };

/// One in-app web view, hidden until shown. Destroying it destroys the view. Callbacks run on the main thread
/// inside the engine's frame (never inside the call that caused them), and never after the view is gone.
class WebView {
public:
    /// EvaluateScript codes: the script ran; it threw; no page is loaded; it could not run for another
    /// reason (its result could not be read, the page went away).
    static constexpr std::string_view kScriptRan = "0";
    static constexpr std::string_view kScriptThrew = "1";
    static constexpr std::string_view kScriptNoPage = "2";
    static constexpr std::string_view kScriptFailed = "3";

    virtual ~WebView() = default;

    /// Where it covers the game's picture, in the game window's pixels (0,0 top left); by default all of it,
    /// following the picture when the window moves or changes size.
    virtual void SetFrame(int x, int y, int width, int height) = 0;
    /// Loads an http(s) address; anything else is refused with a log line.
    virtual void Load(std::string url) = 0;
    /// The address of the page shown now ("" before the first load).
    virtual std::string Url() const = 0;
    /// Runs script in the page; done gets "0" and the result as text when it ran (a string as it is,
    /// undefined and null as "", objects and arrays as JSON), or another code and the error text when it
    /// threw or no page is loaded.
    virtual void EvaluateScript(std::string script,
                                std::function<void(std::string code, std::string value)> done) = 0;
    /// Shows it; with an edge and seconds > 0 it slides in from that edge while fading in (with no edge it
    /// only fades), timed by the engine's real-time clock.
    virtual void Show(WebViewEdge edge = WebViewEdge::None, float seconds = 0.0f) = 0;
    /// Hides it, the mirror of Show.
    virtual void Hide(WebViewEdge edge = WebViewEdge::None, float seconds = 0.0f) = 0;
    /// True from Show until Hide, while a fade still runs too.
    virtual bool IsShown() const = 0;
    /// Receives the page's messages (see WebViewMessage::Parse for what a page sends).
    virtual void OnMessage(std::function<void(const WebViewMessage&)> handler) = 0;
    /// Asked when the player wants to leave the page (Esc, the phone's back key, or closing the view's
    /// window); true lets it close (it hides). Without a handler it hides.
    virtual void OnShouldClose(std::function<bool()> handler) = 0;
    /// A page finished loading: its address and whether it loaded without error.
    virtual void OnLoadFinished(std::function<void(const std::string& url, bool ok)> handler) = 0;
    /// Forgets cached pages, scripts and cookies of the views.
    virtual void ClearCache() = 0;
    /// Writes what the view shows now (its page, also while hidden) as a PNG; done(true) when written.
    virtual void SaveSnapshot(std::string path, std::function<void(bool ok)> done) = 0;
};

} // namespace engine
