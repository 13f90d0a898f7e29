#pragma once

#include "engine/sdk/EventValues.h"
#include "framework/core/ActionDo.h"
#include "framework/core/ExList.h"
#include "framework/sdk/PluginCmd.h"
#include "framework/sdk/SdkEvent.h"

#include <string>
#include <string_view>

namespace Corvane {

class AdImpressionData;

/// The SDK layer's shared state and entry points: the install attribution (organic or not, and from which
/// media source), whether the app was opened from a push notification, the lookers that see every
/// tracked event name, and event, purchase and identifier calls that fan out to the outside SDKs'
/// wrappers. Main thread only.
class CorvaneSDK {
public:
    /// A looker: told the name of every tracked event.
    using Looker = ActionDo::EventCallback<std::string>;

    /// Media source of an install that came from a user invitation.
    static constexpr std::string_view kUserInvite = "User_invite";

    /// "User_invite" when the attribution says the install came from a user invitation, else "".
    static inline std::string mediaSource;
    /// The install is organic (no paid or invited source).
    static inline bool isOrganic = true;
    /// The app was opened by tapping a push notification.
    static inline bool isPushOpen = false;
    /// Told the push user id when the push subscription changes.
    static inline SdkEvent<std::string> onOneSingalReceiveSubscription;
    /// Init has run.
    static inline bool sInit = false;
    /// The lookers, in registration order, without duplicates.
    static inline ExList<Looker> looker = ExList<Looker>(ExList<Looker>::kDefaultCapacity);

    /// Starts the SDK wrappers once: listens for native messages, starts the crash-report, WeChat,
    /// attribution, push and analytics wrappers in that order, and listens for shown adverts. The push
    /// wrapper's start is not guarded: without the SDK configuration asset it throws TLogger::Exception
    /// and the rest of the start is skipped (a second call still does nothing).
    static void Init();

    /// Reports an event with the members of a JSON object as its values ("" or an empty text: no values)
    /// to the attribution SDK, its name to the analytics SDK, and its name to the lookers. An empty name
    /// reports nothing.
    static void TrackEvent(std::string_view pName, std::string_view jsonStr);
    /// The same with the values given as key/value pairs, sent in their order.
    static void TrackEvent(std::string_view pName, const engine::EventValues& pDic);
    /// Adds a looker unless it is already registered.
    static void RegisterLooker(const Looker& pAction);
    static void RemoveLooker(const Looker& pAction);
    /// Reports advertising revenue (decimal text, possibly in exponent notation) as a purchase.
    static void TrackPurchase(const std::string& pValue);
    /// The attribution SDK's install id, or "" when it has none yet.
    static std::string GetAppsflyerId();
    /// The push SDK's user id.
    static std::string GetOneSingalPlayerId();
    /// Raises onOneSingalReceiveSubscription with the new push user id.
    static void OneSingalSubscription(const std::string& pUserId);
    /// Clears isPushOpen.
    static void ResetPushData();

    /// The attribution decision on the attribution SDK's conversion-data answer (the conversion data as
    /// JSON text, or the failure text): sets isOrganic and mediaSource, stores "AppsFlyerOrganicKey" = 1
    /// for a non-organic answer, and always sends the attribution-complete event (EventId::kAppsflyer on
    /// GameElement::Default). Once a non-organic answer is stored, every later answer leaves the install
    /// non-organic.
    static void ReceiveConversionData(const std::string& pData);

    /// Native messages: the advertising id becomes the attribution SDK's customer user id.
    static void OnMobileGetMsg(PluginCmd pCmd, std::string pMsg);
    /// Shown adverts: reports the impression's revenue as a purchase, then sets it to "0".
    static void OnAdShown(AdImpressionData* pData);
};

} // namespace Corvane
