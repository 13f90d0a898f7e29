#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// How much the push service writes to the log or shows on screen.
enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
/// How a notification that arrives while the app is in front is shown.
enum class PushDisplay { None, InAppAlert, Notification };
/// Whether the user allows notifications.
enum class PushPermission { NotDetermined, Denied, Authorized };

/// One push notification.
struct PushNotification {
    std::string notificationId;
    std::string title;
    std::string body;
    /// The sender's extra data, a JSON object as text ("{}" when none).
    std::string additionalData = "{}";
    /// How it was shown.
    PushDisplay displayType = PushDisplay::Notification;
};
/// A notification the user tapped, with the button tapped ("" for the notification itself).
struct PushOpenResult {
    PushNotification notification;
    std::string actionId;
};
/// A click in an in-app message.
struct InAppMessageAction {
    std::string clickName;
    std::string clickUrl;
    bool firstClick = true;
    bool closesMessage = true;
};
struct PushPermissionChange {
    PushPermission from = PushPermission::NotDetermined;
    PushPermission to = PushPermission::NotDetermined;
};
struct PushSubscriptionState {
    /// The push user id ("" before the device is registered).
    std::string userId;
    std::string pushToken;
    bool subscribed = false;
};
struct PushSubscriptionChange {
    PushSubscriptionState from;
    PushSubscriptionState to;
};
struct EmailSubscriptionState {
    std::string emailUserId;
    std::string emailAddress;
    bool subscribed = false;
};
struct EmailSubscriptionChange {
    EmailSubscriptionState from;
    EmailSubscriptionState to;
};

/// A push-notification service with user tags. Initialisation is StartInit, the handlers, EndInit.
/// Handlers and observers run on the main thread, in a later frame than the call that caused them.
class Push {
public:
    using NotificationHandler = std::function<void(const PushNotification&)>;
    using OpenedHandler = std::function<void(const PushOpenResult&)>;
    using InAppMessageHandler = std::function<void(const InAppMessageAction&)>;
    using PermissionObserver = std::function<void(const PushPermissionChange&)>;
    using SubscriptionObserver = std::function<void(const PushSubscriptionChange&)>;
    using EmailSubscriptionObserver = std::function<void(const EmailSubscriptionChange&)>;

    virtual ~Push() = default;

    /// Whether the service waits for the user's consent before it does anything.
    virtual void SetRequiresUserPrivacyConsent(bool required) = 0;
    virtual void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) = 0;
    /// Begins initialisation with the app id.
    virtual void StartInit(std::string_view appId) = 0;
    virtual void HandleNotificationReceived(NotificationHandler handler) = 0;
    virtual void HandleNotificationOpened(OpenedHandler handler) = 0;
    virtual void HandleInAppMessageClicked(InAppMessageHandler handler) = 0;
    /// Finishes initialisation; the device registers for pushes from now on.
    virtual void EndInit() = 0;
    virtual void SetInFocusDisplaying(PushDisplay display) = 0;
    virtual void AddPermissionObserver(PermissionObserver observer) = 0;
    virtual void AddSubscriptionObserver(SubscriptionObserver observer) = 0;
    virtual void AddEmailSubscriptionObserver(EmailSubscriptionObserver observer) = 0;
    /// Sets tags of this user; an empty value removes the tag.
    virtual void SendTags(const std::map<std::string, std::string>& tags) = 0;
    /// The current subscription's user id, or "" while the device is not registered.
    virtual std::string GetSubscriptionUserId() const = 0;
};

} // namespace engine
