#pragma once

#include "engine/sdk/EventValues.h"

#include <string>
#include <string_view>

namespace Corvane {

/// The framework's wrapper of the attribution SDK (engine::Attribution): start-up with the dev key of the
/// SDK configuration, the customer user id, events with string values, the install id, advert revenue as
/// purchases and the attribution decision on the conversion data. Static; main thread only.
class TLAppsFlyer {
public:
    /// Name of the persistent object that receives the SDK's answers.
    static constexpr std::string_view kCallbackObjectName = "AppsFlyerObject";

    /// Sent when an event has no values.
    static inline engine::EventValues s_Temp;
    /// Reused for the values of events given as JSON.
    static inline engine::EventValues s_SendDic;

    /// Starts the SDK with the TAppsflyer row's key, the receiver object "AppsFlyerObject" (kept across
    /// scene loads) and the device id as customer user id; a failure is logged and skips the rest of the
    /// start. Then, when a previous run stored a non-organic answer, marks the install non-organic and
    /// sends the attribution-complete event at once.
    static void Init();
    /// Sets the SDK's customer user id (the device id at start, the advertising id once it is known).
    static void SetIdfa(std::string_view pIdfa);
    /// Sends the attribution-complete event (EventId::kAppsflyer on GameElement::Default, no
    /// arguments); pData is not read.
    static void Complete(std::string_view pData);
    /// Sends the event with the members of the JSON object `data` as values (each member's text); with
    /// no values when `data` is empty; nothing (and a log line) when `data` is not a JSON object.
    static void TrackEvent(std::string_view pEventName, std::string_view data);
    /// Sends the event with these values (taken at the call), in their order.
    static void TrackEvent(std::string_view pEventName, const engine::EventValues& pData);
    /// The SDK's install id, or "" when it has none (or there is no engine).
    static std::string GetAppFlyerID();
    /// Reports advert revenue (a decimal text, exponent notation allowed) as the event "af_purchase".
    static void TrackPurchase(std::string pValue);
    /// Exponent notation ("1.5E-05") rewritten in plain decimal notation ("0.000015"), digit for digit;
    /// text without "E"/"e" and empty text come back unchanged, as does text that is not a number (with
    /// a warning).
    static std::string ChangeEToF(std::string_view pStr);
    /// Where the SDK's conversion answers arrive (the conversion data as JSON text, or the failure text):
    /// hands them to the attribution decision, CorvaneSDK::ReceiveConversionData.
    static void DidReceiveConversionData(std::string_view pData);
    /// Deep-link data are not used; they are only logged.
    static void DidReceiveDeepLinkData(std::string_view pData);
};

} // namespace Corvane
