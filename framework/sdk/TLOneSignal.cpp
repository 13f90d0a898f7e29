/*
 * Starts the push SDK, listens to its events and passes user tags and the push user id between the
 * game and the SDK. Init must run first for events to arrive; from then on the SDK calls the free
 * functions of the unnamed namespace, which log and, in two cases, hand something on: an opened
 * notification raises a flag on CorvaneSDK, and a new user id is stored and reported. Tags and the
 * id query look the SDK up anew at each call, so they work without an engine, doing nothing or
 * answering with an empty text.
 */
#include "framework/sdk/TLOneSignal.h"

#include "engine/core/Engine.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/GameConst.h"
#include "framework/core/PersistHelper.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TMobileConfig.h"

#include <nlohmann/json.hpp>

namespace Corvane {
namespace {

/// User ids of the push service are far longer; shorter texts are not a registered device.
constexpr std::size_t kMinUserIdLength = 5;

// Callers must check for nullptr, which means no engine is running. The pointer is looked up each
// time and not kept, so it cannot outlive the engine it came from.
engine::Push* Sdk() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine == nullptr ? nullptr : &engine->Service<engine::TrackingSdks>().GetPush();
}

const char* PermissionName(engine::PushPermission permission) {
    switch (permission) {
    case engine::PushPermission::NotDetermined:
        return "NotDetermined";
    case engine::PushPermission::Denied:
        return "Denied";
    case engine::PushPermission::Authorized:
        return "Authorized";
    }
    // Reached only by a value outside the named ones. With no default case, a compiler can warn
    // when the enumeration grows.
    return "Unknown";
}

const char* DisplayName(engine::PushDisplay display) {
    switch (display) {
    case engine::PushDisplay::None:
        return "None";
    case engine::PushDisplay::InAppAlert:
        return "InAppAlert";
    case engine::PushDisplay::Notification:
        return "Notification";
    }
    return "Unknown";
}

void OnNotificationReceived(const engine::PushNotification& pNotification) {
    TLogger::Debug("TLOneSignal: notification received: " + pNotification.body + " display " +
                   DisplayName(pNotification.displayType) + " data " + pNotification.additionalData);
}

void OnNotificationOpened(const engine::PushOpenResult& pResult) {
    TLogger::Debug("TLOneSignal: notification opened: " + pResult.notification.body + " data " +
                   pResult.notification.additionalData);
    // Nothing in these functions lowers the flag again; it stays up until other code resets it.
    CorvaneSDK::isPushOpen = true;
}

void OnInAppMessageClicked(const engine::InAppMessageAction& pAction) {
    TLogger::Debug("TLOneSignal: in-app message clicked: " + pAction.clickName);
}

void OnPermissionChanged(const engine::PushPermissionChange& pChange) {
    TLogger::Debug(std::string("TLOneSignal: permission ") + PermissionName(pChange.from) + " -> " +
                   PermissionName(pChange.to));
}

void OnSubscriptionChanged(const engine::PushSubscriptionChange& pChange) {
    TLogger::Debug("TLOneSignal: subscription " + pChange.from.userId + " -> " + pChange.to.userId +
                   (pChange.to.subscribed ? " (subscribed)" : " (not subscribed)"));
    // The test is strict: an id of 5 characters is dropped, one of 6 passes. An empty id, as after
    // losing the registration, therefore leaves the stored one in place. The subscribed flag is
    // only logged and does not decide.
    if (pChange.to.userId.size() > kMinUserIdLength) {
        // Kept so that the game can bind the id to its account once it has one, in this run or a later one.
        PersistHelper::SetString(GameConst::kOneSingalPlayerIdKey, pChange.to.userId);
        CorvaneSDK::OneSingalSubscription(pChange.to.userId);
    }
}

void OnEmailSubscriptionChanged(const engine::EmailSubscriptionChange& pChange) {
    TLogger::Debug("TLOneSignal: e-mail subscription " + pChange.from.emailAddress + " -> " +
                   pChange.to.emailAddress);
}

} // namespace

void TLOneSignal::Init() {
    engine::Push* sdk = Sdk();
    if (sdk == nullptr) {
        TLogger::Warning("TLOneSignal: no engine; push is not started");
        return;
    }
    sdk->SetRequiresUserPrivacyConsent(false);
    sdk->SetLogLevel(engine::PushLogLevel::Verbose, engine::PushLogLevel::None);
    // GetAppId is evaluated before StartInit is entered, so when it throws, the SDK has not been
    // started and no handler is attached.
    sdk->StartInit(TMobileConfig::current().GetAppId(TMobilePlatform::TOneSignal));
    // The three handlers are set between StartInit and EndInit, the observers after it. Keep new
    // ones in the matching group.
    sdk->HandleNotificationReceived(&OnNotificationReceived);
    sdk->HandleNotificationOpened(&OnNotificationOpened);
    sdk->HandleInAppMessageClicked(&OnInAppMessageClicked);
    sdk->EndInit();
    sdk->SetInFocusDisplaying(engine::PushDisplay::Notification);
    sdk->AddPermissionObserver(&OnPermissionChanged);
    sdk->AddSubscriptionObserver(&OnSubscriptionChanged);
    sdk->AddEmailSubscriptionObserver(&OnEmailSubscriptionChanged);
}

void TLOneSignal::SetTag(std::string_view text) {
    std::map<std::string, std::string> tags;
    // With exceptions switched off, bad text gives a discarded value, which the next test catches
    // together with valid JSON that is no object, such as "[1]".
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        for (const auto& [key, value] : parsed.items()) {
            // Strings are taken without their quotes, anything else as compact JSON:
            // {"name":"Bo","level":3,"vip":true} gives Bo, 3 and true. A plain dump of a string
            // would keep the quotes in the tag.
            tags[key] = value.is_string()
                            ? value.get<std::string>()
                            : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    } else {
        TLogger::Warning("TLOneSignal: tags \"" + std::string(text) + "\" are not a JSON object; none sent");
    }
    // Picks the map overload, so this is no recursion. It also runs after the warning, with an
    // empty map.
    SetTag(tags);
}

void TLOneSignal::SetTag(const std::map<std::string, std::string>& pData) {
    for (const auto& [key, value] : pData) {
        TLogger::Debug("TLOneSignal: tag " + key + " = " + value);
    }
    // The tags have been logged by now even when there is no engine to send them.
    if (engine::Push* sdk = Sdk()) {
        sdk->SendTags(pData);
    }
}

std::string TLOneSignal::GetPlayerId() {
    engine::Push* sdk = Sdk();
    const std::string id = sdk == nullptr ? std::string() : sdk->GetSubscriptionUserId();
    TLogger::Debug("TLOneSignal: player id " + id);
    return id;
}

} // namespace Corvane
