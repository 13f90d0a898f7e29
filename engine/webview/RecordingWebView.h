#pragma once

#include "engine/base/Handle.h"
#include "engine/webview/WebView.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// One thing asked of a RecordingWebView: the operation ("SetFrame", "Load", "EvaluateScript", "Show",
/// "Hide", "ClearCache", "SaveSnapshot") and its argument as text: "x y width height", the address, the
/// script, "edge seconds" ("Top 0.35"), the path; "" when it has none.
struct WebViewCall {
    std::string name;
    std::string argument;
    bool operator==(const WebViewCall&) const = default;
};

/// A web view without a toolkit, for tests: records loads, scripts and shows, answers scripts with a code the
/// test chooses ("0" by default), and lets the test deliver messages, close requests and load ends. As with
/// a real view, every callback runs in a later frame of the engine (through its Post), never inside the call
/// that caused it, and not at all once the view is destroyed. Shows and hides take effect at once.
class RecordingWebView : public WebView, public Tracked {
public:
    /// Delivers callbacks through `engine`'s Post; `engine` must outlive this.
    explicit RecordingWebView(Engine& engine) : mEngine(engine) {}

    void SetFrame(int x, int y, int width, int height) override;
    /// Records the address; a web address becomes Url() at once, anything else is refused as a real view
    /// refuses it.
    void Load(std::string url) override;
    std::string Url() const override { return mUrl; }
    /// Records the script and answers with SetScriptAnswer's code and value ("2" before any page is loaded).
    void EvaluateScript(std::string script,
                        std::function<void(std::string code, std::string value)> done) override;
    void Show(WebViewEdge edge, float seconds) override;
    void Hide(WebViewEdge edge, float seconds) override;
    bool IsShown() const override { return mShown; }
    void OnMessage(std::function<void(const WebViewMessage&)> handler) override;
    void OnShouldClose(std::function<bool()> handler) override;
    void OnLoadFinished(std::function<void(const std::string& url, bool ok)> handler) override;
    void ClearCache() override;
    /// Records the path and answers false: there is no picture to write.
    void SaveSnapshot(std::string path, std::function<void(bool ok)> done) override;

    const std::vector<WebViewCall>& Calls() const { return mCalls; }
    /// Number of recorded calls of this operation.
    size_t CountCalls(std::string_view name) const;
    /// The arguments of the recorded calls of this operation, in order.
    std::vector<std::string> Arguments(std::string_view name) const;

    /// What EvaluateScript answers from now on (default "0" and "").
    void SetScriptAnswer(std::string code, std::string value);
    /// The page sends this text; it is read as WebViewMessage::Parse reads it, with Url() as the page's
    /// address, and delivered in the next frame. False (after a log line) when the text is no message.
    bool SendMessage(std::string_view text);
    /// The page sends this message as it stands (any pageUrl the test chooses), in the next frame.
    void SendMessage(WebViewMessage message);
    /// The player asks to leave the page: the handler is asked in the next frame; true, or no handler,
    /// hides the view.
    void RequestClose();
    /// The page finishes loading: OnLoadFinished(Url(), ok) in the next frame.
    void FinishLoad(bool ok = true);

private:
    void Record(std::string name, std::string argument = "");
    /// Runs `call` on this view in the next frame, if it is still alive then.
    void Later(std::function<void(RecordingWebView&)> call);

    Engine& mEngine;
    std::vector<WebViewCall> mCalls;
    std::string mUrl;
    bool mShown = false;
    std::string mScriptCode = std::string(kScriptRan);
    std::string mScriptValue;
    std::function<void(const WebViewMessage&)> mOnMessage;
    std::function<bool()> mOnShouldClose;
    std::function<void(const std::string&, bool)> mOnLoadFinished;
};

} // namespace engine
