/*
 * Keeps an install id across runs, answers a start with made-up conversion data and appends sent
 * events to a file as JSON lines. Init must succeed before Start or SendEvent does anything beyond
 * recording the call and warning. Start loads or makes the install id and schedules
 * DeliverConversion, which looks up the receiver on the callback object and hands it JSON text or
 * an error text. Events share the install id and customer id held here, whatever those are at the
 * moment of sending.
 */
#include "engine/sdk/AttributionStandIn.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <random>

namespace engine {
namespace {

constexpr std::string_view kStateFile = "attribution.json";
constexpr std::string_view kEventsFile = "attribution_events.jsonl";

/// An install id in the service's form: the install time in milliseconds, "-", 19 random digits.
std::string NewInstallId(int64_t millis) {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string id = std::to_string(millis) + "-";
    // The first digit is drawn from 1 to 9 so the number never begins with zero: a draw of 0 gives
    // '1', 8 gives '9' and 9 wraps round to '1'. The loop then adds the other 18 digits.
    id.push_back(static_cast<char>('1' + digit(device) % 9));
    for (int i = 1; i < 19; ++i) {
        id.push_back(static_cast<char>('0' + digit(device)));
    }
    return id;
}

} // namespace

AttributionStandIn::AttributionStandIn(Engine& engine) : SdkStandIn(engine) {
    const std::string name = DeploymentSettings::Instance().Get("sdk.attribution.conversion", "organic");
    if (std::optional<Conversion> conversion = ParseConversion(name)) {
        mConversion = *conversion;
    } else {
        Log::Warning("deployment setting \"sdk.attribution.conversion\" = \"" + name +
                     "\" is not organic, nonOrganic, userInvite or failure; answering organic");
    }
    mConversionDelay = SettingSeconds("sdk.attribution.conversionDelay", 1.0);
}

// The match is exact, case included: "nonorganic" gives nullopt, and the constructor then keeps
// the default Organic.
std::optional<AttributionStandIn::Conversion> AttributionStandIn::ParseConversion(std::string_view name) {
    if (name == "organic") {
        return Conversion::Organic;
    }
    if (name == "nonOrganic") {
        return Conversion::NonOrganic;
    }
    if (name == "userInvite") {
        return Conversion::UserInvite;
    }
    if (name == "failure") {
        return Conversion::Failure;
    }
    return std::nullopt;
}

void AttributionStandIn::Init(std::string_view devKey, std::string_view appId, SceneObject* callbackObject) {
    Record("Init", std::string(devKey));
    // Returns before any member changes, so an empty key does not undo an earlier successful Init.
    if (devKey.empty()) {
        Log::Error("attribution: no developer key given; the service stays off");
        return;
    }
    mDevKey = std::string(devKey);
    mAppId = std::string(appId);
    mCallbackObject = callbackObject;
    // Only a warning, since DeliverConversion looks for the receiver again; one added to the
    // object before the answer still gets it.
    if (callbackObject == nullptr || callbackObject->GetComponent<AttributionReceiver>() == nullptr) {
        Log::Warning("attribution: the callback object has no receiver; conversion data will be dropped");
    }
    mInitialised = true;
}

void AttributionStandIn::Start() {
    Record("Start");
    if (!mInitialised) {
        Log::Warning("attribution: start before a successful init; ignored");
        return;
    }
    // A repeated start schedules no second answer.
    if (mStarted) {
        return;
    }
    mStarted = true;
    const bool firstLaunch = LoadInstall();
    Log::Info("attribution: started, install id " + mInstallId);
    // The delay and the first-launch flag are fixed here, but mConversion is read at delivery, so
    // SetConversion still changes an answer that is on its way.
    Later(mConversionDelay, [this, firstLaunch] { DeliverConversion(firstLaunch); });
}

bool AttributionStandIn::LoadInstall() {
    if (!mInstallId.empty()) {
        return false;
    }
    if (std::optional<nlohmann::json> state = ReadState(kStateFile)) {
        const auto id = state->find("installId");
        const auto time = state->find("installTime");
        // The id must be present, a string and not empty to be kept. The install time is optional:
        // without a usable one the kept id still stands and the time becomes "".
        if (id != state->end() && id->is_string() && !id->get<std::string>().empty()) {
            mInstallId = id->get<std::string>();
            mInstallTime = time != state->end() && time->is_string() ? time->get<std::string>() : "";
            return false;
        }
        Log::Warning("attribution: the kept state has no install id; making a new one");
    }
    // One clock reading serves both values, so the milliseconds at the front of the id and the
    // install time name the same moment.
    const int64_t now = NowMillis();
    mInstallId = NewInstallId(now);
    mInstallTime = UtcText(now);
    // Still counts as a first launch. As nothing is stored, the next run makes a new id and
    // reports a first launch again.
    if (GetEngine().DataDir().empty()) {
        Log::Info("attribution: no data directory; the install id lasts for this run only");
        return true;
    }
    WriteState(kStateFile, nlohmann::json{{"installId", mInstallId}, {"installTime", mInstallTime}});
    return true;
}

void AttributionStandIn::DeliverConversion(bool firstLaunch) {
    AttributionReceiver* receiver =
        mCallbackObject ? mCallbackObject->GetComponent<AttributionReceiver>() : nullptr;
    // Recorded before the receiver is tested, so the record shows an answer even when it is
    // dropped.
    Record("ConversionAnswer", mConversion == Conversion::Failure ? "failure" : "success");
    if (receiver == nullptr) {
        Log::Warning("attribution: conversion data dropped: the callback object is gone");
        return;
    }
    if (mConversion == Conversion::Failure) {
        AttributionReceiver::Deliver(receiver->onConversionDataFail, std::string(kFailureText));
        return;
    }
    // The ordered type writes keys in the order they are set here; plain nlohmann::json would sort
    // them.
    nlohmann::ordered_json data;
    if (mConversion == Conversion::Organic) {
        data["af_status"] = "Organic";
        data["af_message"] = "organic install";
    } else {
        data["af_status"] = "Non-organic";
        data["media_source"] = mConversion == Conversion::UserInvite ? "User_invite" : "desktop_campaign";
        data["campaign"] = mConversion == Conversion::UserInvite ? "invite" : "velmoor_desktop";
    }
    data["is_first_launch"] = firstLaunch;
    data["install_time"] = mInstallTime;
    AttributionReceiver::Deliver(receiver->onConversionDataSuccess, data.dump());
}

void AttributionStandIn::SetCustomerUserId(std::string_view id) {
    Record("SetCustomerUserId", std::string(id));
    mCustomerUserId = std::string(id);
}

void AttributionStandIn::SendEvent(std::string_view name, const EventValues& values) {
    Record("SendEvent", std::string(name));
    // Init is enough to send events. One sent before Start is written with an empty installId,
    // because LoadInstall has not run yet.
    if (!mInitialised) {
        Log::Warning("attribution: event \"" + std::string(name) + "\" sent before init; dropped");
        return;
    }
    if (name.empty()) {
        Log::Warning("attribution: an event without a name; dropped");
        return;
    }
    if (Recording()) {
        mSentEvents.push_back(SentEvent{std::string(name), values});
    }
    nlohmann::ordered_json line;
    line["time"] = UtcText(NowMillis());
    line["installId"] = mInstallId;
    line["customerUserId"] = mCustomerUserId;
    line["event"] = std::string(name);
    // Set to an object first so that an event without values is written with {} and not null.
    line["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        line["values"][key] = value;
    }
    // An indent of -1 keeps the event on one line, as a JSON-lines file needs. The replace handler
    // swaps invalid UTF-8 for the replacement character, where the default handler would throw.
    AppendLine(kEventsFile, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace engine
