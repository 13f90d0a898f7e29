#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class SceneObject;
class Text;
class WebView;
struct WebViewMessage;
} // namespace engine

class LuckyDrawsSpine;

/// The lottery activity button on "prizebutton": hidden until the game server reports an activity, it then
/// shows the drops counted towards the next lucky draw, reports each draw reached to the server, and opens
/// the activity page in an in-app web view, preloaded and shown on a tap. The page can credit balances back
/// ("updateAssets"), close itself ("webClose") and open addresses in the browser ("openUrl"); only messages
/// from the activity page's own origin are acted on. After each (re)load the button waits out a 3 s
/// cool-down. Without a web view (no display, headless runs) a tap only replays the figure's animation.
/// Main thread only.
class ActivityManager : public engine::ComponentOf<ActivityManager> {
public:
    /// Most a page message may credit to one balance at once; a larger amount is refused.
    static constexpr int kMaxPageCredit = 1000000;

    ActivityManager();
    /// A copy keeps the timings; it finds its parts, and makes its web view, itself.
    ActivityManager(const ActivityManager& other);
    ~ActivityManager() override;

    /// Takes the button's parts and binds its tap.
    void Awake() override;
    /// Finds the lucky-draw figure.
    void Start() override;
    void OnDestroy() override;

    /// Shows or hides the button (and, 3 s after showing it, the lucky-draw figure; hiding hides it at once).
    void SetActivityState(bool isShow);
    /// Shows the drop progress; when the drops reach the draw target, counts the draw and reports it.
    void UpdateProessData();
    /// A draw was confirmed: the button face pulses and the figure loops its "Tips".
    void ShowPlayTweenAnim();
    /// A tap on the button or the figure: opens the preloaded page (see the class note).
    void ClickWebView();
    /// Preloads a fresh web view with the activity page and starts the cool-down.
    void ListEnerWebToGameEvent();
    /// Clears the web view's cache, destroys it and preloads a fresh one.
    void ClearWebView();
    /// The cool-down's once-a-second step.
    void CloseComplete();
    /// Scales "bg_paypal" to `from` over `time`, then to `to`, and so on without end.
    void MyPingPong(float from, float to);
    /// Acts on one message of the page (see the class note).
    void OnWebMessage(const engine::WebViewMessage& message);

    /// The web view, or nullptr (no activity yet, or no web view here).
    engine::WebView* WebView() const { return webView.get(); }

    engine::Handle<engine::Text> prizebuttonText;
    engine::Handle<engine::Image> prizebuttonProess;
    engine::Handle<engine::SceneObject> prizebuttonProAnim;
    engine::Handle<engine::SceneObject> bgPaypal;
    /// True while the cool-down runs; taps are ignored meanwhile.
    bool ifCloseComplete = false;
    /// The running pulse.
    engine::Tween tweener;
    engine::Handle<engine::Image> paypalMask;
    engine::Handle<engine::Text> paypalMaskNum;
    float cdTime = 3.0f;
    float curCdTime = 0.0f;
    engine::Handle<engine::SceneObject> skeleton_luckyDraws;
    engine::Handle<LuckyDrawsSpine> luckyDrawsSpine;
    float initScaleXY = 1.0f;
    float ScaleXY = 1.1f;
    float time = 0.4f;
    std::unique_ptr<engine::WebView> webView;

private:
    /// Shows "skeleton_luckyDraws" 3 s after the button was shown.
    engine::Routine ShowLuckyDraws();
    /// Runs ClearWebView in the next frame: the view must not be destroyed inside its own callback.
    void ClearWebViewLater();
    engine::Routine ClearWebViewNextFrame();
    /// Credits the page's asset list; false (nothing credited) when it is malformed.
    bool CreditAssets(const std::string& values);
    /// Whether `pageUrl` is on the activity page's origin.
    static bool FromActivityPage(const std::string& pageUrl);

    engine::RoutineHandle mShowLuckyDraws;
    bool mClearQueued = false;
};
