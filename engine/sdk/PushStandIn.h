#pragma once

#include "engine/sdk/Push.h"
#include "engine/sdk/SdkStandIn.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The desktop stand-in of the push service. At the first EndInit on a data directory the device
/// "registers": after "sdk.push.registerDelay" seconds of real time (default 1) the permission observers
/// see NotDetermined -> Authorized and the subscription observers see the new user id (a random UUID).
/// The user id and the tags are kept in "sdk/push.json" of the data directory, so later runs know the id
/// at once and their observers see no change. When "sdk.push.launchNotification" is set, the app counts
/// as opened from a notification with that body: the opened handler runs in the frame after EndInit.
/// Without a data directory the id and tags last for this object. Main thread only.
class PushStandIn : public Push, public SdkStandIn {
public:
    /// Reads the knobs from the deployment settings; `engine` must outlive this.
    explicit PushStandIn(Engine& engine);

    void SetRequiresUserPrivacyConsent(bool required) override;
    void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) override;
    void StartInit(std::string_view appId) override;
    void HandleNotificationReceived(NotificationHandler handler) override;
    void HandleNotificationOpened(OpenedHandler handler) override;
    void HandleInAppMessageClicked(InAppMessageHandler handler) override;
    void EndInit() override;
    void SetInFocusDisplaying(PushDisplay display) override;
    void AddPermissionObserver(PermissionObserver observer) override;
    void AddSubscriptionObserver(SubscriptionObserver observer) override;
    void AddEmailSubscriptionObserver(EmailSubscriptionObserver observer) override;
    void SendTags(const std::map<std::string, std::string>& tags) override;
    std::string GetSubscriptionUserId() const override { return mUserId; }

    // ---- What the outside world does (a person's tap, the sender's push) ----------------------------

    /// A notification arrives while the app is in front: shown as SetInFocusDisplaying chose, then the
    /// received handler runs in the next frame.
    void ReceiveNotification(PushNotification notification);
    /// The user taps a notification: the opened handler runs in the next frame.
    void OpenNotification(PushOpenResult result);
    /// The user clicks in an in-app message: its handler runs in the next frame.
    void ClickInAppMessage(InAppMessageAction action);

    /// The service changes this device's subscription (a new user id after a reset, "" or unsubscribed
    /// when the user turns pushes off): the subscription observers see the change in the next frame and
    /// the new state is kept.
    void ChangeSubscription(PushSubscriptionState to);

    /// Seconds of real time from the first EndInit to the registration.
    void SetRegisterDelay(double seconds) { mRegisterDelay = seconds; }
    bool Initialised() const { return mInitialised; }
    const std::string& AppId() const { return mAppId; }
    PushDisplay InFocusDisplay() const { return mInFocusDisplay; }
    /// The service's own log lines are written from PushLogLevel::Info up; the desktop shows no alerts.
    PushLogLevel LogLevel() const { return mLogLevel; }
    PushLogLevel VisualLevel() const { return mVisualLevel; }
    /// The user's tags as the service holds them.
    const std::map<std::string, std::string>& Tags() const { return mTags; }

private:
    void LoadState();
    void SaveState() const;
    void Register();
    void Note(const std::string& line) const;

    double mRegisterDelay = 1.0;
    std::string mLaunchNotification;
    bool mConsentRequired = false;
    PushLogLevel mLogLevel = PushLogLevel::Warn;
    PushLogLevel mVisualLevel = PushLogLevel::None;
    std::string mAppId;
    bool mInitStarted = false;
    bool mInitialised = false;
    PushDisplay mInFocusDisplay = PushDisplay::InAppAlert;
    NotificationHandler mReceived;
    OpenedHandler mOpened;
    InAppMessageHandler mInAppClicked;
    std::vector<PermissionObserver> mPermissionObservers;
    std::vector<SubscriptionObserver> mSubscriptionObservers;
    // No e-mail address is ever set on the desktop, so these never see a change.
    std::vector<EmailSubscriptionObserver> mEmailObservers;
    std::string mUserId;
    std::string mPushToken;
    std::map<std::string, std::string> mTags;
};

} // namespace engine
