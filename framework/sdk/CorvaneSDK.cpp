/*
 * Passes events, purchases and ids on to the SDK wrappers and keeps the install attribution. Init
 * hooks the native messages and shown adverts to the handlers at the end, so those run from events
 * rather than direct calls. An attribution answer enters through ReceiveConversionData, which lets
 * ReadConversion set the shared isOrganic and mediaSource and then signals completion on both of
 * its paths.
 */
#include "framework/sdk/CorvaneSDK.h"

#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameConst.h"
#include "framework/core/PersistHelper.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/AdImpressionData.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "framework/sdk/TLBugly.h"
#include "framework/sdk/TLFireBase.h"
#include "framework/sdk/TLOneSignal.h"
#include "framework/sdk/TLWeiXin.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Corvane {

namespace {

void TellLookers(std::string_view pName) {
    // Copied: a looker may register or remove lookers while it runs.
    const std::vector<CorvaneSDK::Looker> lookers(CorvaneSDK::looker.begin(), CorvaneSDK::looker.end());
    // Walking the copy means a looker removed by an earlier one still hears this event, and one
    // added meanwhile hears only the next.
    for (const CorvaneSDK::Looker& look : lookers) {
        look(std::string(pName));
    }
}

/// Reads the conversion data into the attribution state; false on a missing key or a value of another
/// type, after which the install counts as organic for this run (a stored non-organic flag stays).
bool ReadConversion(const std::string& pData) {
    // With exceptions switched off, unparsable text gives a discarded value instead of a throw,
    // and the object test below catches it.
    const nlohmann::json data = nlohmann::json::parse(pData, nullptr, false);
    if (!data.is_object()) {
        return true; // not conversion data at all (the failure text): organic
    }
    auto status = data.find("af_status");
    // The type is checked before get_ref, which throws when the value is not a string.
    if (status == data.end() || !status->is_string()) {
        return false;
    }
    const std::string& afStatus = status->get_ref<const std::string&>();
    // "Non-organic" clears isOrganic and stores 1, while "Organic" or an empty status leaves the
    // true set by the caller.
    if (!afStatus.empty() && afStatus != "Organic") {
        CorvaneSDK::isOrganic = false;
        PersistHelper::SetInt(GameConst::kAppsFlyerOrganicKey, 1);
    }
    auto source = data.find("media_source");
    // With {"af_status":"Non-organic"} alone, the 1 is already stored when this returns false: the
    // caller makes this run organic, and the next answer finds the 1 and turns non-organic.
    if (source == data.end() || !source->is_string()) {
        return false;
    }
    if (source->get_ref<const std::string&>() == CorvaneSDK::kUserInvite) {
        CorvaneSDK::mediaSource = std::string(CorvaneSDK::kUserInvite);
    }
    return true;
}

} // namespace

void CorvaneSDK::Init() {
    if (sInit) {
        return;
    }
    sInit = true;
    // Listening starts before the wrappers do, so a native message raised during their start
    // already reaches OnMobileGetMsg.
    EventCenter::Get(GameElement::SDK)
        ->Add(EventId::kMobileMsg,
              ActionDo::EventCallback<PluginCmd, std::string>(&CorvaneSDK::OnMobileGetMsg));
    TLBugly::Init();
    TLWeiXin::Init();
    TLAppsFlyer::Init();
    TLOneSignal::Init();
    TLFireBase::Init();
    CorvaneAd::onAdShown.Add(&CorvaneSDK::OnAdShown);
}

void CorvaneSDK::TrackEvent(std::string_view pName, std::string_view jsonStr) {
    if (pName.empty()) {
        return;
    }
    TLAppsFlyer::TrackEvent(pName, jsonStr);
    TLFireBase::TrackEvent(pName);
    TellLookers(pName);
}

void CorvaneSDK::TrackEvent(std::string_view pName, const engine::EventValues& pDic) {
    if (pName.empty()) {
        return;
    }
    TLAppsFlyer::TrackEvent(pName, pDic);
    TLFireBase::TrackEvent(pName);
    TellLookers(pName);
}

void CorvaneSDK::RegisterLooker(const Looker& pAction) {
    // Empty callbacks are kept out because TellLookers calls each entry without testing it.
    if (pAction) {
        looker.AddNoMul(pAction);
    }
}

void CorvaneSDK::RemoveLooker(const Looker& pAction) {
    looker.Remove(pAction);
}

void CorvaneSDK::TrackPurchase(const std::string& pValue) {
    TLAppsFlyer::TrackPurchase(pValue);
}

std::string CorvaneSDK::GetAppsflyerId() {
    return TLAppsFlyer::GetAppFlyerID();
}

std::string CorvaneSDK::GetOneSingalPlayerId() {
    return TLOneSignal::GetPlayerId();
}

void CorvaneSDK::OneSingalSubscription(const std::string& pUserId) {
    onOneSingalReceiveSubscription.Invoke("CorvaneSDK.OneSingalSubscription", pUserId);
}

void CorvaneSDK::ResetPushData() {
    isPushOpen = false;
}

void CorvaneSDK::ReceiveConversionData(const std::string& pData) {
    // A stored 1 decides alone: pData is not read, so mediaSource keeps the value it had.
    if (PersistHelper::GetInt(GameConst::kAppsFlyerOrganicKey) == 1) {
        isOrganic = false;
        TLAppsFlyer::Complete("");
        return;
    }
    // Reset first, since ReadConversion only ever changes the flag to false.
    isOrganic = true;
    if (!ReadConversion(pData)) {
        TLogger::Warning("CorvaneSDK: conversion data without a readable \"af_status\" or \"media_source\"; "
                         "organic for this run");
        // Takes back the false that ReadConversion may have set before it met the unreadable key.
        isOrganic = true;
    }
    TLAppsFlyer::Complete("");
}

void CorvaneSDK::OnMobileGetMsg(PluginCmd pCmd, std::string pMsg) {
    if (pCmd == PluginCmd::Idfa) {
        TLAppsFlyer::SetIdfa(pMsg);
    }
}

void CorvaneSDK::OnAdShown(AdImpressionData* pData) {
    if (pData == nullptr) {
        TLogger::Error("CorvaneSDK.OnAdShown: no impression data");
        return;
    }
    TrackPurchase(pData->mRevalue);
    // The manager reuses this record, so clearing the amount after reporting keeps a later show
    // without a new figure from counting the same revenue again.
    pData->revalue("0");
}

} // namespace Corvane
