/*
 * Builds the one shared native bridge on first use and supplies the fixed answers a platform
 * variant inherits wherever it overrides nothing. Callers go through current(), which brings up
 * the message receiver before handing out the bridge, while Use swaps the object behind it.
 * GetUDID is the one query here that keeps state: it settles on an id once and then answers from
 * mUUID.
 */
#include "framework/sdk/CorvanePlugin.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "framework/core/PersistHelper.h"
#include "framework/sdk/AndroidPlugin.h"
#include "framework/sdk/IosPlugin.h"
#include "framework/sdk/PcPlugin.h"
#include "framework/sdk/TMobileMono.h"

namespace Corvane {

CorvanePlugin& CorvanePlugin::current() {
    // The receiver of the native answers must exist before the first request (a cheap check afterwards,
    // which also brings it back on a new engine).
    TMobileMono::current();
    // Also true after Use(nullptr), so the variant is made afresh then; which one is fixed at
    // compile time by the platform macros.
    if (!sInstance) {
#if defined(__ANDROID__)
        sInstance = std::make_unique<AndroidPlugin>();
#elif defined(__APPLE__)
        sInstance = std::make_unique<IosPlugin>();
#else
        sInstance = std::make_unique<PcPlugin>();
#endif
    }
    return *sInstance;
}

void CorvanePlugin::Use(std::unique_ptr<CorvanePlugin> pPlugin) {
    // Destroys the previous bridge together with its mUUID and mIdfa, so a reference taken from
    // current() earlier must not be used after this.
    sInstance = std::move(pPlugin);
}

void CorvanePlugin::ShakePhone(int64_t /*pMills*/, int32_t /*pAmplitude*/) {}

void CorvanePlugin::LongShakePhone() {}

void CorvanePlugin::ShakePhoneSequence(int64_t /*pMills*/, int32_t /*pAmp*/, int32_t /*pCount*/) {}

void CorvanePlugin::ShakeStop() {}

void CorvanePlugin::SendEmail(const std::string& /*pTo*/, const std::string& /*pContent*/) {}

std::string CorvanePlugin::GetLocation() {
    return "";
}

std::string CorvanePlugin::GetLanguage() {
    return "ZH-CN";
}

std::string CorvanePlugin::GetBundleId() {
    return engine::DeploymentSettings::Instance().Get("appPackage");
}

std::string CorvanePlugin::GetTimeZone() {
    return "Asia/Shanghai";
}

std::string CorvanePlugin::GetVersionName() {
    return VELMOOR_VERSION;
}

int32_t CorvanePlugin::GetVersionCode() {
    return 1;
}

std::string CorvanePlugin::GetUUID() {
    return "";
}

std::string CorvanePlugin::GetIdfa() {
    return "";
}

std::string CorvanePlugin::GetStep() {
    return "0";
}

std::string CorvanePlugin::GetLauchData() {
    return "";
}

void CorvanePlugin::callNative(int32_t /*pCmd*/) {}

void CorvanePlugin::callNative2(int32_t /*pCmd*/, int32_t /*pParam1*/, int32_t /*pParam2*/) {}

std::string CorvanePlugin::GetDisplayName() {
    return "";
}

void CorvanePlugin::SetIdfa(const std::string& pIdfa) {
    mIdfa = pIdfa;
}

std::string CorvanePlugin::GetMacAddress() {
    return "";
}

std::string CorvanePlugin::GetUDID() {
    if (!mUUID.empty()) {
        return mUUID;
    }
    std::string stored = PersistHelper::LoadUDID();
    if (!stored.empty()) {
        mUUID = std::move(stored);
        return mUUID;
    }
    // GetUUID is virtual, so a variant's own id wins here, and the engine's device id is asked for
    // only when that is empty.
    std::string computed = GetUUID();
    if (computed.empty()) {
        computed = engine::Engine::Current().Service<engine::DeviceServices>().Get().UniqueDeviceId();
    }
    mUUID = std::move(computed);
    // Saved after mUUID is set, so this bridge keeps giving the same id even when nothing gets
    // stored.
    PersistHelper::SaveUDID(mUUID);
    return mUUID;
}

} // namespace Corvane
