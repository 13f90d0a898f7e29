#include "engine/sdk/PushStandIn.h"

#include "engine/base/Log.h"
#include "engine/base/Uuid.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr std::string_view kStateFile = "push.json";

std::string TagsText(const std::map<std::string, std::string>& tags) {
    // Invalid UTF-8 is replaced instead of raising an exception, so recording a call cannot fail
    // on a tag's bytes.
    return nlohmann::json(tags).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

PushStandIn::PushStandIn(Engine& engine) : SdkStandIn(engine) {
    mRegisterDelay = SettingSeconds("sdk.push.registerDelay", 1.0);
    mLaunchNotification = DeploymentSettings::Instance().Get("sdk.push.launchNotification", "");
    // Must happen before EndInit, which treats an empty mUserId as a device that has not
    // registered yet.
    LoadState();
}

void PushStandIn::LoadState() {
    std::optional<nlohmann::json> state = ReadState(kStateFile);
    if (!state) {
        return;
    }
    // Each field is checked on its own, so a missing or wrongly typed one keeps its empty default
    // without losing the others.
    const auto id = state->find("userId");
    if (id != state->end() && id->is_string()) {
        mUserId = id->get<std::string>();
    }
    const auto token = state->find("pushToken");
    if (token != state->end() && token->is_string()) {
        mPushToken = token->get<std::string>();
    }
    const auto tags = state->find("tags");
    if (tags != state->end() && tags->is_object()) {
        for (const auto& [key, value] : tags->items()) {
            if (value.is_string()) {
                mTags[key] = value.get<std::string>();
            }
        }
    }
}

void PushStandIn::SaveState() const {
    if (GetEngine().DataDir().empty()) {
        return;
    }
    WriteState(kStateFile, nlohmann::json{{"userId", mUserId}, {"pushToken", mPushToken}, {"tags", mTags}});
}

void PushStandIn::Note(const std::string& line) const {
    // Relies on the enum running from None up to Verbose. At the default level, Warn, these lines
    // stay hidden; Info, Debug and Verbose show them.
    if (mLogLevel >= PushLogLevel::Info) {
        Log::Info(line);
    }
}

void PushStandIn::SetRequiresUserPrivacyConsent(bool required) {
    Record("SetRequiresUserPrivacyConsent", required ? "true" : "false");
    mConsentRequired = required;
}

void PushStandIn::SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) {
    // The levels are recorded as their enum positions: Warn and None give "3,0".
    Record("SetLogLevel",
           std::to_string(static_cast<int>(logLevel)) + "," + std::to_string(static_cast<int>(visualLevel)));
    mLogLevel = logLevel;
    mVisualLevel = visualLevel;
}

void PushStandIn::StartInit(std::string_view appId) {
    Record("StartInit", std::string(appId));
    // An empty id is accepted here and rejected only in EndInit.
    mAppId = std::string(appId);
    mInitStarted = true;
}

void PushStandIn::HandleNotificationReceived(NotificationHandler handler) {
    Record("HandleNotificationReceived");
    mReceived = std::move(handler);
}

void PushStandIn::HandleNotificationOpened(OpenedHandler handler) {
    Record("HandleNotificationOpened");
    mOpened = std::move(handler);
}

void PushStandIn::HandleInAppMessageClicked(InAppMessageHandler handler) {
    Record("HandleInAppMessageClicked");
    mInAppClicked = std::move(handler);
}

void PushStandIn::EndInit() {
    Record("EndInit");
    if (!mInitStarted || mAppId.empty()) {
        Log::Error("push: initialisation finished without an app id; the service stays off");
        return;
    }
    // A repeated EndInit ends here, so neither the registration nor the launch notification is
    // scheduled twice.
    if (mInitialised) {
        return;
    }
    // Returns before mInitialised is set, so EndInit can be called again and succeed once consent
    // is no longer required.
    if (mConsentRequired) {
        Note("push: waiting for the user's consent; nothing is registered");
        return;
    }
    mInitialised = true;
    Note("push: initialised with app id " + mAppId);
    if (mUserId.empty()) {
        Later(mRegisterDelay, [this] { Register(); });
    }
    if (!mLaunchNotification.empty()) {
        PushOpenResult launch;
        launch.notification.notificationId = "launch";
        launch.notification.body = mLaunchNotification;
        OpenNotification(std::move(launch));
    }
}

void PushStandIn::Register() {
    // ChangeSubscription may have supplied an id while the registration was waiting; that id is
    // kept.
    if (!mUserId.empty()) {
        return;
    }
    const PushPermissionChange permission{PushPermission::NotDetermined, PushPermission::Authorized};
    // Loops over a copy because an observer may add another one, which could reallocate the member
    // vector during the loop. The added observer does not see this change.
    for (const PermissionObserver& observer : std::vector<PermissionObserver>(mPermissionObservers)) {
        observer(permission);
    }
    PushSubscriptionChange change;
    // The new id and token are stored and saved before the subscription observers run, so
    // GetSubscriptionUserId already returns the new id inside them. change.from keeps its
    // defaults: no id, not subscribed.
    mUserId = NewUuid();
    mPushToken = "desktop-" + NewUuid();
    change.to = PushSubscriptionState{mUserId, mPushToken, true};
    SaveState();
    Record("Registered", mUserId);
    Note("push: registered as user " + mUserId);
    for (const SubscriptionObserver& observer : std::vector<SubscriptionObserver>(mSubscriptionObservers)) {
        observer(change);
    }
}

void PushStandIn::ChangeSubscription(PushSubscriptionState to) {
    Record("ChangeSubscription", to.userId);
    // Taken before the members are overwritten. The old subscribed flag is derived from the id:
    // true when there was one, false when it was empty.
    const PushSubscriptionChange change{PushSubscriptionState{mUserId, mPushToken, !mUserId.empty()}, to};
    mUserId = to.userId;
    mPushToken = to.pushToken;
    SaveState();
    // The list is copied when the answer runs, so observers added after this call but before that
    // frame are told too.
    Later(0.0, [this, change] {
        for (const SubscriptionObserver& observer :
             std::vector<SubscriptionObserver>(mSubscriptionObservers)) {
            observer(change);
        }
    });
}

void PushStandIn::SetInFocusDisplaying(PushDisplay display) {
    Record("SetInFocusDisplaying", std::to_string(static_cast<int>(display)));
    mInFocusDisplay = display;
}

void PushStandIn::AddPermissionObserver(PermissionObserver observer) {
    Record("AddPermissionObserver");
    // An empty std::function would throw std::bad_function_call when invoked, so it is dropped
    // here.
    if (observer) {
        mPermissionObservers.push_back(std::move(observer));
    }
}

void PushStandIn::AddSubscriptionObserver(SubscriptionObserver observer) {
    Record("AddSubscriptionObserver");
    if (observer) {
        mSubscriptionObservers.push_back(std::move(observer));
    }
}

void PushStandIn::AddEmailSubscriptionObserver(EmailSubscriptionObserver observer) {
    Record("AddEmailSubscriptionObserver");
    if (observer) {
        mEmailObservers.push_back(std::move(observer));
    }
}

void PushStandIn::SendTags(const std::map<std::string, std::string>& tags) {
    Record("SendTags", TagsText(tags));
    // Tags not named in the call stay as they are. With {"level":"5","vip":""}, "level" is set to
    // "5", "vip" is erased and the rest are kept.
    for (const auto& [key, value] : tags) {
        if (key.empty()) {
            Log::Warning("push: a tag without a name; ignored");
        } else if (value.empty()) {
            mTags.erase(key);
        } else {
            mTags[key] = value;
        }
    }
    SaveState();
}

void PushStandIn::ReceiveNotification(PushNotification notification) {
    Record("ReceiveNotification", notification.body);
    // Replaces whatever display type the caller filled in. The handler is called for each display
    // mode, including None.
    notification.displayType = mInFocusDisplay;
    if (mInFocusDisplay == PushDisplay::Notification) {
        Note("push: shown as a system notification: " + notification.body);
    }
    Later(0.0, [this, notification = std::move(notification)] {
        if (mReceived) {
            mReceived(notification);
        }
    });
}

void PushStandIn::OpenNotification(PushOpenResult result) {
    Record("OpenNotification", result.notification.body);
    // mOpened is looked up on delivery, so a handler installed after this call but before that
    // frame still gets the result.
    Later(0.0, [this, result = std::move(result)] {
        if (mOpened) {
            mOpened(result);
        }
    });
}

void PushStandIn::ClickInAppMessage(InAppMessageAction action) {
    Record("ClickInAppMessage", action.clickName);
    Later(0.0, [this, action = std::move(action)] {
        if (mInAppClicked) {
            mInAppClicked(action);
        }
    });
}

} // namespace engine
