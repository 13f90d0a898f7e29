/*
 * Sends the game's requests to the server and applies the answers to GameData, the settings store
 * and the activity and notice objects on screen. A request method builds a JSON body or a query
 * and gives it to Send together with the callback for the answer; the callback passes the text
 * through Accept, which lets only code 200 through. The calls build on each other: the login
 * answer stores the account id and then requests the activity, and the activity answer stores the
 * lotteryActivityId that the lottery report sends. Notices stand apart: when none can be shown,
 * Velmoor::sendNotice is set to request them again.
 */
#include "game/net/HttpManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/store/SettingsStore.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "framework/share/UrlEscape.h"
#include "game/net/HttpResponseData.h"
#include "game/net/ServerPayloads.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/Velmoor.h"
#include "game/ui/ActivityManager.h"
#include "game/ui/LuckyDrawsSpine.h"
#include "game/ui/NoticeManager.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace {

constexpr const char* kPlatform = "android";

// Gives nullptr when no engine runs, so callers test the result before they read or write a
// setting.
engine::SettingsStore* Store() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine != nullptr ? &engine->Settings() : nullptr;
}

/// Decodes an answer, logging why it could not be; nothing unless it decoded with code 200.
template <class T>
std::optional<HttpResponseData<T>> Accept(std::string_view request, const std::string& text) {
    std::string error;
    std::optional<HttpResponseData<T>> answer = DecodeResponse<T>(text, error);
    if (!answer) {
        engine::Log::Warning("HttpManager: the answer to \"" + std::string(request) + "\" is not readable (" +
                             error + "); nothing changes");
        return std::nullopt;
    }
    // A 2xx status is not enough, because the server reports its own result in the body. An
    // envelope without "code" keeps the default 0 and is turned away here as well.
    if (answer->code != 200) {
        engine::Log::Info("HttpManager: \"" + std::string(request) + "\" answered code " +
                          std::to_string(answer->code) + "; nothing changes");
        return std::nullopt;
    }
    return answer;
}

} // namespace

HttpManager& HttpManager::Instance() {
    // Lives until the process ends, which keeps the `this` captured by pending request callbacks
    // valid.
    static HttpManager instance;
    return instance;
}

// ---------------------------------------------------------------------------------------------------------
// Requests

void HttpManager::InitDataAsync() {
    // The ordered JSON type writes members in the order they are added here. Values are read at
    // the time of the call, so an id settled later is not in this request.
    nlohmann::ordered_json body;
    body["appId"] = GameConstData::AppId;
    body["platform"] = kPlatform;
    body["deviceId"] = GameData::deviceId;
    body["appsflyerId"] = Corvane::TLAppsFlyer::GetAppFlyerID();
    body["nonOrganic"] = Corvane::CorvaneSDK::isOrganic;
    Send("init", "init", &body, [this](const std::string& text) { RegularReportCallBack(text); });
}

// The null body makes Send choose GET. The query carries the account id, so RegularReportCallBack
// calls this only after storing it.
void HttpManager::InitActivityDataAsync() {
    Send("userActivities", "userActivities" + GetActivityinitData(), nullptr,
         [this](const std::string& text) { RegularActivityCallBack(text); });
}

void HttpManager::InitLotteryDataAsync() {
    nlohmann::ordered_json body;
    body["appId"] = GameConstData::AppId;
    body["accountId"] = GameData::accountId;
    body["platform"] = kPlatform;
    body["deviceId"] = GameData::deviceId;
    // Filled by RegularActivityCallBack; the report names whichever activity GameData holds at the
    // time of the call.
    body["lotteryActivityId"] = GameData::lotteryActivityId;
    body["obtainingMethod"] = "dropBall";
    Send("userLottery", "userLottery", &body,
         [this](const std::string& text) { RegularLotteryCallBack(text); });
}

// The failure handler covers only requests that got no 2xx answer. An answer that arrives but is
// not accepted sets the same flag in RegularMarqueeCallBack.
void HttpManager::InitMarqueeDataAsync() {
    // A notice request that fails asks again later, as one that finds no notices does: otherwise a
    // server that is down at the first request would leave the strip empty for the whole run.
    Send(
        "marquee", "marquee" + GetActivityinitData(), nullptr,
        [this](const std::string& text) { RegularMarqueeCallBack(text); },
        [] { Velmoor::sendNotice = true; });
}

void HttpManager::InitSimpleBind(std::string_view type, std::string_view appId, std::string_view userId) {
    nlohmann::ordered_json body;
    body["accountId"] = GameData::accountId;
    body["type"] = type;
    body["appId"] = appId;
    body["userId"] = userId;
    body["boundDevice"] = kPlatform;
    // With an empty handler the answer's text is never decoded, so a 2xx status counts as success
    // whatever code the body holds.
    Send("simpleBind", "simpleBind", &body, {});
}

std::string HttpManager::GetActivityinitData() const {
    using Corvane::Share::UrlEscape;
    // Ids are escaped so that a character such as "&" inside one cannot end its parameter early.
    // The platform is spelled out instead of taken from kPlatform, so the two must change
    // together.
    std::string query = "?appId=" + UrlEscape::Escape(GameConstData::AppId) +
                        "&accountId=" + UrlEscape::Escape(GameData::accountId) +
                        "&platform=android&deviceId=" + UrlEscape::Escape(GameData::deviceId) +
                        "&nonOrganic=" + (Corvane::CorvaneSDK::isOrganic ? "True" : "False");
    engine::Log::Info("msg:" + query);
    return query;
}

void HttpManager::Send(std::string_view request, const std::string& path, const nlohmann::ordered_json* body,
                       Handler onAnswer, std::function<void()> onFailure) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // Neither handler runs on this path: the caller learns of the unsent request only from the
    // log.
    if (engine == nullptr) {
        engine::Log::Warning("HttpManager: no engine runs, \"" + std::string(request) + "\" not sent");
        return;
    }
    const std::string url = GameConstData::MarketActivity + path;
    // The answer comes after this method has returned, so the callback owns a copy of the name and
    // the moved handlers instead of referring to the parameters. The body needs no such care: it
    // is turned into text before the return, which lets callers pass the address of a local.
    engine::HttpRequest::Callback done = [this, name = std::string(request), onAnswer = std::move(onAnswer),
                                          onFailure = std::move(onFailure)](engine::HttpResponse& response) {
        if (!response.Ok()) {
            // A server that is down would otherwise log the notice retry every few seconds all run long.
            if (mFailing.insert(name).second) {
                // A transport error is logged by its name; otherwise the server did answer and its
                // status is logged, for example "status 503".
                engine::Log::Info("HttpManager: \"" + name + "\" failed (" +
                                  (response.error != engine::HttpError::None
                                       ? std::string(engine::HttpErrorName(response.error))
                                       : "status " + std::to_string(response.status)) +
                                  "); its further failures are not logged until it answers");
            }
            // Runs on every failure, including those that are no longer logged.
            if (onFailure) {
                onFailure();
            }
            return;
        }
        // erase returns 1 only if the previous attempt failed. Three failures followed by a
        // success therefore log one "failed" line and one "answers again" line.
        if (mFailing.erase(name) != 0) {
            engine::Log::Info("HttpManager: \"" + name + "\" answers again");
        }
        if (onAnswer) {
            onAnswer(response.Text());
        }
    };
    engine::HttpRequest http = body != nullptr
                                   ? engine::HttpRequest::PostJson(url, body->dump(), std::move(done))
                                   : engine::HttpRequest::Get(url, std::move(done));
    engine->Service<engine::HttpClient>().Send(std::move(http));
}

// ---------------------------------------------------------------------------------------------------------
// Answers

void HttpManager::RegularReportCallBack(const std::string& text) {
    std::optional<HttpResponseData<InitLoginCallBack>> answer = Accept<InitLoginCallBack>("init", text);
    if (!answer) {
        return;
    }
    // An accepted answer without data empties the account id instead of keeping the previous one.
    // The assignment must precede the next call, which reads the id while building its query.
    GameData::accountId = answer->data ? answer->data->accountId : std::string();
    InitActivityDataAsync();
    Velmoor::SendOneSignalPlayerId();
    Velmoor::SendAppFlyerPlayerId();
}

void HttpManager::RegularActivityCallBack(const std::string& text) {
    std::optional<HttpResponseData<std::vector<ActivityData>>> answer =
        Accept<std::vector<ActivityData>>("userActivities", text);
    if (!answer || !answer->data || answer->data->empty()) {
        return;
    }
    // Only the first activity of the list is used; the others are ignored. The reference points
    // into `answer`, which must stay alive until the end of the method.
    const ActivityData& activity = answer->data->front();
    engine::SettingsStore* store = Store();
    ActivityManager* activityManager = Velmoor::activityManager.Get();

    // A different id means a new activity, so the collected count restarts at 0 in memory and in
    // the store. With the same id the count is left alone, which keeps progress across logins.
    if (store != nullptr && store->GetString("activityId") != activity.activityId) {
        store->SetString("activityId", activity.activityId);
        GameData::curMarqueeCount = 0.0f;
        store->SetFloat("curMarqueeCount", GameData::curMarqueeCount);
        if (activityManager != nullptr) {
            activityManager->UpdateProessData();
        }
    }
    // Both times come from the server, so a wrong device clock does no harm. Milliseconds become
    // whole seconds, plus 10: a difference of 3,600,500 gives 3600 + 10 = 3610. An activity that
    // ended more than ten seconds ago gives a negative or zero result.
    GameData::endTimeDis = (activity.endTime - activity.currentTime) / 1000 + 10;
    GameData::targetRepeatTimes = activity.targetRepeatTimes;
    GameData::lotteryActivityId = activity.activityId;
    GameData::targetValue = activity.targetValue;
    GameData::lotteries = activity.lotteries;
    // The drop total at which the next draw is due: with 50 drops per draw and 2 draws earned, 50
    // * 3 = 150. The product is formed in 64 bits because two int values could overflow; the float
    // holds whole numbers exactly only up to 16,777,216.
    GameData::totalMarqueeCount =
        static_cast<float>(static_cast<int64_t>(GameData::targetValue) * (GameData::lotteries + 1LL));
    if (activityManager != nullptr) {
        activityManager->SetActivityState(true);
    }
    GameData::MarketActivityUrl = activity.url;
    if (activityManager != nullptr) {
        activityManager->ListEnerWebToGameEvent();
    }
    // The key named after the activity marks its tips as shown, so each activity's tips show once.
    if (!activity.tips.empty() && store != nullptr && !GameData::lotteryActivityId.empty() &&
        store->GetString(GameData::lotteryActivityId).empty()) {
        if (activityManager != nullptr && activityManager->luckyDrawsSpine) {
            activityManager->luckyDrawsSpine->ShowTips(activity.tips);
        }
        // The check above asks only whether the entry is empty, so any non-empty text would serve
        // as the mark; the id is simply at hand.
        store->SetString(GameData::lotteryActivityId, GameData::lotteryActivityId);
    }
}

void HttpManager::RegularLotteryCallBack(const std::string& text) {
    std::optional<HttpResponseData<LotteryCallBack>> answer = Accept<LotteryCallBack>("userLottery", text);
    if (!answer) {
        return;
    }
    ActivityManager* activityManager = Velmoor::activityManager.Get();
    if (activityManager == nullptr) {
        return;
    }
    // The animation and the progress update follow any accepted answer, even one without data;
    // only the tips depend on the payload.
    activityManager->ShowPlayTweenAnim();
    activityManager->UpdateProessData();
    if (answer->data && !answer->data->tips.empty() && activityManager->luckyDrawsSpine) {
        activityManager->luckyDrawsSpine->ShowTips(answer->data->tips);
    }
}

void HttpManager::RegularMarqueeCallBack(const std::string& text) {
    std::optional<HttpResponseData<MarqueeCallBack>> answer = Accept<MarqueeCallBack>("marquee", text);
    if (!answer) {
        // Reached when a 2xx answer is unreadable or has a code other than 200, cases in which
        // Send does not run its failure handler.
        Velmoor::sendNotice = true;
        return;
    }
    NoticeManager* noticeManager = Velmoor::noticeManager.Get();
    // Old notices are dropped only once new ones are there to replace them; an accepted answer
    // without notices leaves the earlier lists as they were.
    if (answer->data && !answer->data->marquees.empty()) {
        if (noticeManager != nullptr) {
            noticeManager->ClearItemParentChildren();
        }
        GameData::marquees.clear();
        GameData::placeholdersName.clear();
        GameData::placeholdersValue.clear();
        GameData::placeholdersContent.clear();
        for (const Marquees& marquee : answer->data->marquees) {
            GameData::marquees.push_back(marquee.content);
            GameData::placeholdersContent.push_back(marquee.content);
            // The four lists run in parallel, entry i of each belonging to notice i, so a notice
            // without placeholders still adds empty strings. Notices with 2, 0 and 1 placeholders
            // give three entries in every list, the first taking only the front one of its two.
            const bool hasPlaceholder = !marquee.placeholders.empty();
            GameData::placeholdersName.push_back(hasPlaceholder ? marquee.placeholders.front().name : "");
            GameData::placeholdersValue.push_back(hasPlaceholder ? marquee.placeholders.front().value : "");
        }
    }
    // Tests the stored list, not the answer, so notices from an earlier answer are shown again
    // when this one brought none. Another request is asked for only if there has been nothing to
    // show at all.
    if (!GameData::marquees.empty()) {
        if (engine::SceneObject* notice = Velmoor::notice.Get()) {
            notice->SetActive(true);
        }
        if (noticeManager != nullptr) {
            noticeManager->InitItems();
        }
    } else {
        Velmoor::sendNotice = true;
    }
}
