/*
 * Runs the table's activity button: it shows progress towards the next lottery, opens the activity
 * web page on a tap and credits amounts the page sends back. ListEnerWebToGameEvent has to build
 * the web view, and its cool-down has to end, before ClickWebView can show the page. A close from
 * the view or the page queues a rebuild for the next frame, which discards the view and starts a
 * new cool-down. Page messages pass an origin check before CreditAssets changes balances in
 * GameData. UpdateProessData both reads and advances the marquee counts held there.
 */
#include "game/ui/ActivityManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/webview/WebView.h"
#include "engine/webview/WebViews.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/net/HttpManager.h"
#include "game/net/ServerPayloads.h"
#include "game/state/Emun.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/Velmoor.h"
#include "game/ui/LuckyDrawsSpine.h"
#include "game/ui/NumberText.h"
#include "game/ui/PopManager.h"
#include "game/ui/PopOpps.h"
#include "game/ui/UiBinding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

namespace {

// Starting and cancelling the cool-down both go by this name, so the two calls must keep using the
// same constant.
constexpr const char* kCoolDownRepeat = "CloseComplete";
/// Seconds after the button shows until the lucky-draw figure does.
constexpr double kFigureDelay = 3.0;
/// The progress marker's travel along the bar.
constexpr float kMarkerSpan = 216.0f;
// Local x of the marker on an empty bar. Adding the span gives the other end: fill 0 puts it at
// -120, fill 0.5 at -12 and fill 1 at 96.
constexpr float kMarkerStart = -120.0f;
constexpr float kMarkerY = -78.3f;
constexpr float kShowSeconds = 0.35f;

// Looks a part up by its path below the button and gives back the object itself or its component
// T, as the type asks. A missing object is logged and yields an empty handle, which is why the
// methods below test each part before using it.
template <class T> engine::Handle<T> PartAt(engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* object = root.FindChild(path);
    if (object == nullptr) {
        engine::Log::Error("ActivityManager: no \"" + std::string(path) + "\" under the activity button");
        return nullptr;
    }
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
        return object;
    } else {
        return object->GetComponent<T>();
    }
}

/// `text` as a quoted script string: quotes, backslashes and line breaks escaped.
std::string ScriptString(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        switch (c) {
        case '\'':
            quoted += "\\'";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "'";
}

/// The scheme, host and port of an http(s) address, lower case ("" when it is not one).
std::string Origin(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return "";
    }
    // The search starts behind "://", so the slashes of the scheme do not end the origin. With no
    // path, query or fragment the search finds nothing and the whole address is kept. The port
    // stays as written, so an address that spells out the default port does not match one that
    // omits it.
    std::string origin(url.substr(0, url.find_first_of("/?#", scheme + 3)));
    std::transform(origin.begin(), origin.end(), origin.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (origin.rfind("http://", 0) != 0 && origin.rfind("https://", 0) != 0) {
        return "";
    }
    if (origin.find('@') != std::string::npos) {
        return ""; // an address with a login part is never the activity page
    }
    return origin;
}

} // namespace

ActivityManager::ActivityManager() = default;

// Copies just the tuning values. Part handles, the web view, the running tween and the cool-down
// state are left out, because they belong to the source object; the copy binds its own parts in
// Awake.
ActivityManager::ActivityManager(const ActivityManager& other)
    : engine::ComponentOf<ActivityManager>(other), cdTime(other.cdTime), initScaleXY(other.initScaleXY),
      ScaleXY(other.ScaleXY), time(other.time) {}

ActivityManager::~ActivityManager() = default;

void ActivityManager::Awake() {
    engine::SceneObject& root = Object();
    prizebuttonText = PartAt<engine::Text>(root, "prizebuttonText");
    prizebuttonProess = PartAt<engine::Image>(root, "prizebuttonProess");
    prizebuttonProAnim = PartAt<engine::SceneObject>(root, "prizebuttonProAnim");
    bgPaypal = PartAt<engine::SceneObject>(root, "bg_paypal");
    paypalMask = PartAt<engine::Image>(root, "bg_paypal/paypalMask");
    paypalMaskNum = PartAt<engine::Text>(root, "bg_paypal/paypalMaskNum");
    // The click handler holds a handle rather than this, so a tap that arrives after the component
    // is gone does nothing.
    engine::Handle<ActivityManager> self(this);
    UiBinding::OnClick(&root, "ActivityManager", "prizebutton", [self] {
        ActivityManager* activity = self.Get();
        if (activity == nullptr) {
            return;
        }
        if (activity->bgPaypal) {
            // The pulse can be stopped at any size between its two ends, so the tap puts the badge
            // back to full scale.
            activity->bgPaypal->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        }
        activity->ClickWebView();
    });
}

void ActivityManager::Start() {
    // The figure is searched for in the whole scene, not below the button. Without it
    // luckyDrawsSpine stays empty and the sweep and tips animations are skipped.
    skeleton_luckyDraws = GetEngine().FindAny("skeleton_luckyDraws");
    if (!skeleton_luckyDraws) {
        engine::Log::Error("ActivityManager: no \"skeleton_luckyDraws\" in the scene");
        return;
    }
    luckyDrawsSpine = skeleton_luckyDraws->GetComponent<LuckyDrawsSpine>();
}

void ActivityManager::OnDestroy() {
    // The tween drives the badge's transform and starts its successor on completion, so it is
    // ended together with the component.
    tweener.Kill();
    webView.reset();
}

void ActivityManager::SetActivityState(bool isShow) {
    Object().SetActive(isShow);
    UpdateProessData();
    // Looks the figure up again when the handle is still empty, for example when this runs before
    // Start.
    if (!skeleton_luckyDraws) {
        skeleton_luckyDraws = GetEngine().FindAny("skeleton_luckyDraws");
    }
    if (isShow) {
        // Showing the button again restarts the 3 s wait instead of leaving two waits running.
        StopRoutine(mShowLuckyDraws);
        mShowLuckyDraws = StartRoutine(ShowLuckyDraws());
    } else {
        engine::SetActive(skeleton_luckyDraws, false);
    }
}

engine::Routine ActivityManager::ShowLuckyDraws() {
    co_await engine::Wait(kFigureDelay);
    engine::SetActive(skeleton_luckyDraws, true);
}

void ActivityManager::UpdateProessData() {
    // Once the lottery count reaches its limit, the text shows the total over itself: 5 lotteries
    // of 100 give 500 for both numbers. The early return leaves the bar and marker as they were
    // and counts no further lottery.
    if (GameData::lotteries >= GameData::targetRepeatTimes) {
        GameData::totalMarqueeCount = static_cast<float>(GameData::lotteries) * GameData::targetValue;
        if (prizebuttonText) {
            const std::string total = NumberText::General(GameData::totalMarqueeCount);
            prizebuttonText->SetText(total + "/" + total);
        }
        return;
    }
    if (prizebuttonText) {
        prizebuttonText->SetText(NumberText::General(GameData::curMarqueeCount) + "/" +
                                 NumberText::General(GameData::totalMarqueeCount));
    }
    // A total of 0 would make the division meaningless, so the bar counts as empty then; the clamp
    // keeps the marker within its travel.
    const float fill = GameData::totalMarqueeCount > 0.0f
                           ? std::clamp(GameData::curMarqueeCount / GameData::totalMarqueeCount, 0.0f, 1.0f)
                           : 0.0f;
    if (prizebuttonProess) {
        prizebuttonProess->SetFillAmount(fill);
    }
    if (prizebuttonProAnim) {
        prizebuttonProAnim->GetTransform().SetLocalPosition(
            engine::Vector3(fill * kMarkerSpan + kMarkerStart, kMarkerY, 0.0f));
    }
    // A full bar counts one lottery and raises the target to the next multiple: with a targetValue
    // of 100, going from 0 to 1 lottery moves the total from 100 to 200. The test for 0 keeps two
    // counts that are both still 0 from passing as a full bar. Text and bar were set above, so
    // they show the new total from the next call on.
    if (GameData::curMarqueeCount != 0.0f && GameData::curMarqueeCount == GameData::totalMarqueeCount) {
        GameData::lotteries += 1;
        GameData::totalMarqueeCount = static_cast<float>(GameData::targetValue) * (GameData::lotteries + 1);
        HttpManager::Instance().InitLotteryDataAsync();
    }
}

void ActivityManager::ShowPlayTweenAnim() {
    // Ends the running pulse first; otherwise two chains would scale the same badge against each
    // other.
    tweener.Kill();
    MyPingPong(initScaleXY, ScaleXY);
    if (luckyDrawsSpine) {
        luckyDrawsSpine->TipsPlay();
    }
}

void ActivityManager::MyPingPong(float from, float to) {
    if (!bgPaypal) {
        return;
    }
    engine::Handle<ActivityManager> self(this);
    // Scales to the first value, then calls itself with the two swapped. From ShowPlayTweenAnim
    // the badge thus goes to initScaleXY, then ScaleXY, then back, until tweener is killed or the
    // component is gone.
    tweener = engine::Tweens::Scale(bgPaypal->GetTransform(), from, time).OnComplete([self, from, to] {
        if (ActivityManager* activity = self.Get()) {
            activity->MyPingPong(to, from);
        }
    });
}

void ActivityManager::ClickWebView() {
    if (luckyDrawsSpine) {
        luckyDrawsSpine->SweepPlay();
    }
    tweener.Kill();

    engine::Engine& engine = GetEngine();
    // Offline, the tap opens the popOpps popup instead of the page, and no click is reported.
    if (engine.Service<engine::DeviceServices>().Get().NetworkReachability() ==
        engine::Reachability::NotReachable) {
        PopManager* pop = Velmoor::popManager.Get();
        if (pop != nullptr && pop->popOpps) {
            pop->popOpps->PlayInAnim();
        }
        return;
    }
    // During the cool-down, or when no view could be created, the tap ends here. The sweep
    // animation has already played and the pulse has already stopped.
    if (!webView || ifCloseComplete) {
        return;
    }
    Corvane::Share::StatisticSpeaker::Report("marketing_activity_click", "", "success");
    // Both ids go through ScriptString, so a quote or line break inside one cannot end the script
    // literal early: a'b is passed as 'a\'b'.
    const std::string call = "activityInit(" + ScriptString(GameConstData::AppId) + ", " +
                             ScriptString(GameData::accountId) + ", 'android', " +
                             ScriptString(GameData::deviceId) + ")";
    webView->EvaluateScript(call, [](const std::string& code, const std::string& /*value*/) {
        if (code == "0") {
            engine::Log::Info("Init Data!");
        }
    });
    webView->Show(engine::WebViewEdge::Top, kShowSeconds);
    if (GameData::curMarqueeCount != 0.0f && GameData::curMarqueeCount == GameData::totalMarqueeCount) {
        HttpManager::Instance().InitLotteryDataAsync();
    }
}

// Locks the button for the cool-down and prepares a fresh web view meanwhile, so the page can load
// before the next tap shows it.
void ActivityManager::ListEnerWebToGameEvent() {
    if (paypalMaskNum) {
        paypalMaskNum->Object().SetActive(true);
    }
    // ClickWebView refuses taps while this is set; the last CloseComplete tick clears it.
    ifCloseComplete = true;
    curCdTime = cdTime;
    if (paypalMask) {
        paypalMask->SetFillAmount(1.0f);
    }
    // One cool-down at a time: a second activity answer restarts it instead of running two.
    CancelRepeat(kCoolDownRepeat);
    // The zero delay lets the first tick write the full time without waiting a second for it.
    Repeat(kCoolDownRepeat, 0.0, 1.0, [this] { CloseComplete(); });

    webView.reset();
    engine::WebViews& views = GetEngine().Service<engine::WebViews>();
    webView = views.Create();
    if (!webView) {
        return;
    }
    engine::Handle<ActivityManager> self(this);
    // Closing is only queued here, because ClearWebView destroys the view and this handler is
    // being called by that same view.
    webView->OnShouldClose([self] {
        if (ActivityManager* activity = self.Get()) {
            activity->ClearWebViewLater();
        }
        return true;
    });
    webView->OnLoadFinished(
        [](const std::string& /*url*/, bool /*ok*/) { engine::Log::Info("webview 加载完成"); });
    webView->OnMessage([self](const engine::WebViewMessage& message) {
        if (ActivityManager* activity = self.Get()) {
            activity->OnWebMessage(message);
        }
    });
    // Loading comes after the handlers are attached, so that messages sent early by the page find
    // a receiver.
    webView->Load(GameData::MarketActivityUrl);
}

// One cool-down tick, showing the time left before lowering it. The test is for below 0, so 0 is
// still shown for a full second: with cdTime 3 the ticks see 3, 2, 1, 0 and -1, and the fifth
// unlocks the button and hides the number.
void ActivityManager::CloseComplete() {
    if (paypalMaskNum) {
        paypalMaskNum->SetText(NumberText::General(curCdTime));
    }
    if (paypalMask) {
        paypalMask->SetFillAmount(cdTime > 0.0f ? curCdTime / cdTime : 0.0f);
    }
    if (curCdTime < 0.0f) {
        ifCloseComplete = false;
        CancelRepeat(kCoolDownRepeat);
        if (paypalMaskNum) {
            paypalMaskNum->Object().SetActive(false);
        }
    }
    curCdTime -= 1.0f;
}

void ActivityManager::ClearWebView() {
    // Cleared first, so that a close of the view created below can queue its own rebuild.
    mClearQueued = false;
    if (webView) {
        webView->ClearCache();
        webView.reset();
    }
    ListEnerWebToGameEvent();
}

void ActivityManager::ClearWebViewLater() {
    // The page's "webClose" and the view's own close can both arrive before the next frame; the
    // flag merges them into one rebuild and one cool-down.
    if (mClearQueued) {
        return;
    }
    mClearQueued = true;
    StartRoutine(ClearWebViewNextFrame());
}

engine::Routine ActivityManager::ClearWebViewNextFrame() {
    co_await engine::NextFrame();
    ClearWebView();
}

void ActivityManager::OnWebMessage(const engine::WebViewMessage& message) {
    // Checked before the path is looked at, since a message can change balances or open an
    // address, and the view may have moved on to another site.
    if (!FromActivityPage(message.pageUrl)) {
        engine::Log::Warning("ActivityManager: a message \"" + message.path + "\" from " + message.pageUrl +
                             ", not the activity page; ignored");
        return;
    }
    const auto arg = [&message](const char* name) {
        const auto it = message.args.find(name);
        return it != message.args.end() ? it->second : std::string();
    };
    if (message.path == "updateAssets") {
        if (CreditAssets(arg("values"))) {
            if (PopManager* pop = Velmoor::popManager.Get()) {
                pop->GameDataRecovery();
            }
        }
    } else if (message.path == "webClose") {
        // Queued rather than done at once, as this runs inside the message callback of the view
        // that is to be destroyed.
        ClearWebViewLater();
        if (PopManager* pop = Velmoor::popManager.Get()) {
            pop->GameDataRecovery();
        }
    } else if (message.path == "openUrl") {
        // The web view hands arguments over percent-decoded once already: a second pass would change an
        // address that holds an escaped '%'.
        GetEngine().Service<engine::DeviceServices>().Get().OpenUrl(arg("url"));
    } else {
        engine::Log::Info("ActivityManager: the page sent \"" + message.path +
                          "\", which the game does not know");
    }
}

// Credits the whole list or nothing. Returns false for unreadable values or a refused amount, and
// the caller then skips GameDataRecovery.
bool ActivityManager::CreditAssets(const std::string& values) {
    std::vector<WebViewAssets> assets;
    try {
        FromJson(nlohmann::json::parse(values), assets);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("ActivityManager: \"updateAssets\" with unreadable values (") +
                             error.what() + "); nothing credited");
        return false;
    }
    // A separate pass checks every amount before any balance changes: with 50 followed by -1, the
    // -1 refuses the list and the 50 is not added either.
    for (const WebViewAssets& asset : assets) {
        if (asset.value < 0 || asset.value > kMaxPageCredit) {
            engine::Log::Warning("ActivityManager: \"updateAssets\" asks to credit " +
                                 std::to_string(asset.value) + " (code " + asset.code +
                                 "); refused, nothing credited");
            return false;
        }
    }
    // May be empty; the balances are still raised then, and just the credit display is left out.
    // An entry with a code not handled below is passed over, and the result is still true.
    PopManager* pop = Velmoor::popManager.Get();
    for (const WebViewAssets& asset : assets) {
        if (asset.code == "02") {
            GameData::DollarAmount = GameSaveData::AddCapped(GameData::DollarAmount, asset.value,
                                                             GameSaveData::kMaxDollarAmount, "DollarAmount");
            if (pop != nullptr) {
                pop->ShowCredit(Emun::AwardType::DOLLAR, asset.value);
            }
        } else if (asset.code == "04") {
            GameData::LotteryAmount = GameSaveData::AddCapped(
                GameData::LotteryAmount, asset.value, GameSaveData::kMaxLotteryAmount, "LotteryAmount");
            if (pop != nullptr) {
                pop->ShowCredit(Emun::AwardType::INTEGRAL, asset.value);
            }
        } else if (asset.code == "05") {
            GameData::GCAmount = GameSaveData::AddCapped(GameData::GCAmount, asset.value,
                                                         GameSaveData::kMaxGCAmount, "GCAmount");
            if (pop != nullptr) {
                pop->ShowCredit(Emun::AwardType::GC, asset.value);
            }
        }
    }
    return true;
}

bool ActivityManager::FromActivityPage(const std::string& pageUrl) {
    const std::string expected = Origin(GameData::MarketActivityUrl);
    // Origin gives an empty text for an address it rejects. Without the first test, an unusable
    // activity address would equal an unusable page address and the message would be accepted.
    return !expected.empty() && Origin(pageUrl) == expected;
}
