/*
 * Lets game code that uses a web view run without a page, keeping what it asked for as name and
 * text pairs that a test can count and read back. Script answers, snapshot results and simulated
 * page events share one path, Later, which posts them to the engine and drops them if the view is
 * gone by then. Load sets the address on which script answers, parsed messages and load ends
 * depend, so a test loads a page first.
 */
#include "engine/webview/RecordingWebView.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"

#include <algorithm>
#include <sstream>

namespace engine {
namespace {

std::string EdgeAndSeconds(WebViewEdge edge, float seconds) {
    // The names stand in the order of WebViewEdge, because the enum value is the index: Left is 3
    // and gives "Left".
    static const char* kEdges[] = {"None", "Top", "Bottom", "Left", "Right"};
    std::ostringstream text;
    text << kEdges[static_cast<int>(edge)] << ' ' << seconds;
    return text.str();
}

} // namespace

void RecordingWebView::Record(std::string name, std::string argument) {
    mCalls.push_back({std::move(name), std::move(argument)});
}

void RecordingWebView::Later(std::function<void(RecordingWebView&)> call) {
    // The handle stands in for a plain pointer because the view may be destroyed before the engine
    // runs the call; Get then gives null and nothing happens.
    mEngine.Post([view = Handle<RecordingWebView>(this), call = std::move(call)] {
        if (RecordingWebView* target = view.Get()) {
            call(*target);
        }
    });
}

size_t RecordingWebView::CountCalls(std::string_view name) const {
    return static_cast<size_t>(std::count_if(mCalls.begin(), mCalls.end(),
                                             [&](const WebViewCall& call) { return call.name == name; }));
}

std::vector<std::string> RecordingWebView::Arguments(std::string_view name) const {
    std::vector<std::string> arguments;
    for (const WebViewCall& call : mCalls) {
        if (call.name == name) {
            arguments.push_back(call.argument);
        }
    }
    return arguments;
}

void RecordingWebView::SetFrame(int x, int y, int width, int height) {
    Record("SetFrame", std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                           std::to_string(height));
}

void RecordingWebView::Load(std::string url) {
    Record("Load", url);
    // The call is recorded before this test, so a refused address still shows up in Calls, while
    // mUrl keeps the page loaded before.
    if (!Device::IsWebUrl(url)) {
        Log::Warning("a web view does not load \"" + Log::Excerpt(url) +
                     "\": only http and https addresses are loaded");
        return;
    }
    mUrl = std::move(url);
}

void RecordingWebView::EvaluateScript(std::string script,
                                      std::function<void(std::string code, std::string value)> done) {
    Record("EvaluateScript", std::move(script));
    // Code and value are fixed now, not when done runs: a script sent before any Load is answered
    // "2" even if a Load follows in the same frame.
    std::string code = mUrl.empty() ? std::string(kScriptNoPage) : mScriptCode;
    std::string value = mUrl.empty() ? "no page is loaded" : mScriptValue;
    Later([done = std::move(done), code = std::move(code), value = std::move(value)](RecordingWebView&) {
        if (done) {
            done(code, value);
        }
    });
}

void RecordingWebView::Show(WebViewEdge edge, float seconds) {
    Record("Show", EdgeAndSeconds(edge, seconds));
    mShown = true;
}

void RecordingWebView::Hide(WebViewEdge edge, float seconds) {
    Record("Hide", EdgeAndSeconds(edge, seconds));
    mShown = false;
}

void RecordingWebView::OnMessage(std::function<void(const WebViewMessage&)> handler) {
    mOnMessage = std::move(handler);
}

void RecordingWebView::OnShouldClose(std::function<bool()> handler) {
    mOnShouldClose = std::move(handler);
}

void RecordingWebView::OnLoadFinished(std::function<void(const std::string& url, bool ok)> handler) {
    mOnLoadFinished = std::move(handler);
}

void RecordingWebView::ClearCache() {
    Record("ClearCache");
}

void RecordingWebView::SaveSnapshot(std::string path, std::function<void(bool ok)> done) {
    Record("SaveSnapshot", std::move(path));
    Later([done = std::move(done)](RecordingWebView&) {
        if (done) {
            done(false);
        }
    });
}

void RecordingWebView::SetScriptAnswer(std::string code, std::string value) {
    mScriptCode = std::move(code);
    mScriptValue = std::move(value);
}

bool RecordingWebView::SendMessage(std::string_view text) {
    std::optional<WebViewMessage> message = WebViewMessage::Parse(text, mUrl);
    if (!message) {
        return false;
    }
    // The parsed object selects the other overload, which queues it; its pageUrl was set above, so
    // a later Load does not change it.
    SendMessage(std::move(*message));
    return true;
}

void RecordingWebView::SendMessage(WebViewMessage message) {
    Later([message = std::move(message)](RecordingWebView& view) {
        // A copy: the handler may destroy the view, and with it the stored handler, while it runs.
        if (auto handler = view.mOnMessage) {
            handler(message);
        }
    });
}

void RecordingWebView::RequestClose() {
    Later([](RecordingWebView& view) {
        // The handler may destroy the view, so it runs from a copy and the handle is tested after
        // it, before mShown is touched. A handler that returns false leaves the view shown. No
        // "Hide" call is recorded here.
        const Handle<RecordingWebView> alive(&view);
        const std::function<bool()> handler = view.mOnShouldClose;
        if ((!handler || handler()) && alive) {
            alive->mShown = false;
        }
    });
}

void RecordingWebView::FinishLoad(bool ok) {
    Later([ok](RecordingWebView& view) {
        if (auto handler = view.mOnLoadFinished) {
            // The address is read when the posted call runs, so a Load made in between is the one
            // reported. It is copied because the handler takes a reference and may destroy the
            // view.
            const std::string url = view.mUrl;
            handler(url, ok);
        }
    });
}

} // namespace engine
