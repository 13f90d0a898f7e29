/*
 * Passes the game's events, user id and revenue to the attribution SDK and brings the SDK's
 * answers back. The SDK is looked up through the running engine at each use. Init creates the
 * receiver object, whose call-backs end in DidReceiveConversionData or DidReceiveDeepLinkData.
 * Events of every kind leave through Send, and revenue is first put into plain decimal notation by
 * ChangeEToF. The value sets s_Temp and s_SendDic are static and shared between calls.
 */
#include "framework/sdk/TLAppsFlyer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/AttributionReceiver.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameConst.h"
#include "framework/core/PersistHelper.h"
#include "framework/core/TLogger.h"
#include "framework/core/TransUtil.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TMobileConfig.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

namespace Corvane {
namespace {

/// Exponents beyond this are not money amounts; such text is passed on unchanged.
constexpr int kMaxExponent = 400;

// Null without an engine, and each caller answers that its own way: Send warns, Init throws into
// its own catch, SetIdfa does nothing and GetAppFlyerID returns an empty text.
engine::Attribution* Sdk() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine == nullptr ? nullptr : &engine->Service<engine::TrackingSdks>().GetAttribution();
}

void Send(std::string_view pEventName, const engine::EventValues& values) {
    engine::Attribution* sdk = Sdk();
    if (sdk == nullptr) {
        TLogger::Warning("TLAppsFlyer: no engine; event " + std::string(pEventName) + " not sent");
        return;
    }
    sdk->SendEvent(pEventName, values);
}

/// The text of a JSON value as the event carries it: strings without quotes, null as "", anything else
/// as compact JSON.
std::string ValueText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return {};
    }
    // The replace handler writes a replacement character for invalid UTF-8, where the default one
    // would throw. The number 1.5 becomes "1.5" and the array [1, 2] becomes "[1,2]".
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

void TLAppsFlyer::Init() {
    try {
        const TMobileData* row = TMobileConfig::current().GetSDKData(TMobilePlatform::TAppsflyer);
        // Thrown and caught within this method, so a missing row or engine takes the same logged
        // exit as a failing SDK call.
        if (row == nullptr) {
            throw std::runtime_error("the SDK configuration has no TAppsflyer row");
        }
        engine::Attribution* sdk = Sdk();
        if (sdk == nullptr) {
            throw std::runtime_error("no engine");
        }
        engine::SceneObject* host = TransUtil::CreateDontSaveGo(std::string(kCallbackObjectName));
        auto* receiver = host->AddComponent<engine::AttributionReceiver>();
        // The call-backs are set before the host is handed to the SDK, so an early answer finds
        // its handler. Success and failure share one function, which receives only the text.
        receiver->onConversionDataSuccess = [](const std::string& data) { DidReceiveConversionData(data); };
        receiver->onConversionDataFail = [](const std::string& error) { DidReceiveConversionData(error); };
        receiver->onAppOpenAttribution = [](const std::string& data) { DidReceiveDeepLinkData(data); };
        receiver->onAppOpenAttributionFailure = [](const std::string& error) {
            DidReceiveDeepLinkData(error);
        };
        sdk->Init(row->GetAppKey(), "", host);
        sdk->Start();
        SetIdfa(CorvanePlugin::current().GetUDID());
    } catch (const std::exception& e) {
        TLogger::LogEx(e, "TLAppsFlyer.Init");
    }
    // Stands outside the try, so a stored decision is announced even when the SDK failed to start.
    // isOrganic is set before Complete, so listeners of the event already see the new value.
    if (PersistHelper::GetInt(GameConst::kAppsFlyerOrganicKey) == 1) {
        CorvaneSDK::isOrganic = false;
        Complete("");
    }
}

void TLAppsFlyer::SetIdfa(std::string_view pIdfa) {
    if (engine::Attribution* sdk = Sdk()) {
        sdk->SetCustomerUserId(pIdfa);
    }
}

void TLAppsFlyer::Complete(std::string_view /*pData*/) {
    EventCenter::Get(GameElement::Default)->Dispatch(EventId::kAppsflyer);
}

void TLAppsFlyer::TrackEvent(std::string_view pEventName, std::string_view data) {
    if (data.empty()) {
        Send(pEventName, s_Temp);
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. Valid
    // JSON that has no members to send, such as 5 or [1], is turned away by the object test.
    const nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        TLogger::Warning("TLAppsFlyer: the values of event " + std::string(pEventName) +
                         " are not a JSON object; not sent");
        return;
    }
    // The set is reused, so it is emptied first; otherwise values of the previous JSON event would
    // go out with this one.
    s_SendDic.Clear();
    for (const auto& [key, value] : parsed.items()) {
        s_SendDic.Set(key, ValueText(value));
    }
    Send(pEventName, s_SendDic);
}

void TLAppsFlyer::TrackEvent(std::string_view pEventName, const engine::EventValues& pData) {
    Send(pEventName, pData);
}

std::string TLAppsFlyer::GetAppFlyerID() {
    engine::Attribution* sdk = Sdk();
    return sdk == nullptr ? std::string() : sdk->GetInstallId();
}

void TLAppsFlyer::TrackPurchase(std::string pValue) {
    // Text that is not a number comes back as it was and is still sent as the revenue.
    pValue = ChangeEToF(pValue);
    const engine::EventValues values{{"af_content_id", GetAppFlyerID()},
                                     {"af_content_type", "Cash"},
                                     {"af_revenue", pValue},
                                     {"af_currency", "USD"}};
    Send("af_purchase", values);
}

std::string TLAppsFlyer::ChangeEToF(std::string_view pStr) {
    // This exit comes before the trimming, so plain text such as " 12 " keeps its spaces.
    if (pStr.empty() || pStr.find_first_of("Ee") == std::string_view::npos) {
        return std::string(pStr);
    }
    // Digit by digit, so that the decimal digits written are exactly those given.
    std::string_view text = pStr;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Collects the digits without the point and keeps in pointAt how many stood before it: "1.5"
    // gives "15" and 1. A second point ends the loop, and the text then fails the test for "E".
    std::string digits;
    int pointAt = -1;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (pointAt >= 0) {
                break;
            }
            pointAt = static_cast<int>(digits.size());
        } else {
            digits.push_back(text[i]);
        }
    }
    // Without a point, it belongs after the last digit: "12E3" gives 2.
    if (pointAt < 0) {
        pointAt = static_cast<int>(digits.size());
    }
    bool valid = !digits.empty() && i < text.size() && (text[i] == 'E' || text[i] == 'e');
    int exponent = 0;
    if (valid) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        const std::size_t exponentStart = i;
        // Stopping once the value exceeds kMaxExponent keeps a long row of digits from overflowing
        // the int; the most it can reach is 4009.
        for (;
             i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && exponent <= kMaxExponent;
             ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
        // Requires an exponent digit, nothing after the exponent and a value in range, so "1E",
        // "1E5x" and "1E401" are all refused.
        valid = i > exponentStart && i == text.size() && exponent <= kMaxExponent;
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (!valid) {
        TLogger::Warning("TLAppsFlyer: \"" + std::string(pStr) + "\" is not a number; passed on unchanged");
        return std::string(pStr);
    }
    // The exponent only moves the point within the digits. "1.5E-05" has digits "15" and point 1 -
    // 5 = -4, so four zeros go in front: "0.000015". "1.5E3" has point 4 and two digits, so two
    // zeros follow: "1500". "1.25E1" has point 2 and splits into "12" and "25"... joined as "12.5"
    // since its digits are "125".
    const int point = pointAt + exponent;
    const int count = static_cast<int>(digits.size());
    std::string whole;
    std::string fraction;
    if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        whole = digits + std::string(static_cast<std::size_t>(point - count), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    // Drops leading zeros but leaves one digit: "0.05E1" has the whole part "00" and the fraction
    // "5", and becomes "0.5".
    const std::size_t firstSignificant = whole.find_first_not_of('0');
    whole = firstSignificant == std::string::npos ? "0" : whole.substr(firstSignificant);
    // A zero amount loses its minus sign, so "-0E1" becomes "0".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return (negative && !zero ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

void TLAppsFlyer::DidReceiveConversionData(std::string_view pData) {
    TLogger::Debug("TLAppsFlyer: conversion answer " + std::string(pData));
    CorvaneSDK::ReceiveConversionData(std::string(pData));
}

void TLAppsFlyer::DidReceiveDeepLinkData(std::string_view pData) {
    TLogger::Debug("TLAppsFlyer: deep-link data " + std::string(pData));
}

} // namespace Corvane
