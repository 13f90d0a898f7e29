/*
 * Answers device questions and starts device actions through static calls on two native classes.
 * Text getters share Fetch, which asks the native side only while the given cache is empty. The
 * version code follows the same pattern with 0 as its empty mark, whereas the advertising id comes
 * back later by another route and the UUID is asked for afresh each time.
 */
#include "framework/sdk/AndroidPlugin.h"

#include "engine/core/Engine.h"
#include "engine/sdk/NativeAndroidServices.h"
#include "framework/core/TLogger.h"

namespace Corvane {

namespace {

constexpr int64_t kLongShakeMills = 30;
constexpr int32_t kLongShakeAmplitude = 30;

} // namespace

engine::NativeAndroid& AndroidPlugin::Bridge() {
    // Looked up on each call and not stored, so a call goes to the services of whichever engine is
    // current at that moment.
    return engine::Engine::Current().Service<engine::NativeAndroidServices>().Get();
}

std::string& AndroidPlugin::Fetch(std::string& pCache, std::string_view pMethod) {
    // An empty answer is not remembered as an answer: the next call asks the native side again
    // until some text comes back.
    if (pCache.empty()) {
        pCache = Bridge().CallStaticString(deviceUtil, pMethod);
    }
    return pCache;
}

void AndroidPlugin::ShakePhone(int64_t pMills, int32_t pAmplitude) {
    Bridge().CallStatic(quorbitTool, "ShakePhone", {pMills, pAmplitude});
}

void AndroidPlugin::LongShakePhone() {
    ShakePhone(kLongShakeMills, kLongShakeAmplitude);
}

void AndroidPlugin::SendEmail(const std::string& pTo, const std::string& pContent) {
    Bridge().CallStatic(quorbitTool, "OpenEmail", {pTo, pContent});
}

std::string AndroidPlugin::GetLocation() {
    return Fetch(mLocation, "StartLocation");
}

std::string AndroidPlugin::GetLanguage() {
    return Fetch(mLang, "GetLanguage");
}

std::string AndroidPlugin::GetBundleId() {
    return Fetch(mBundleId, "GetBundleID");
}

std::string AndroidPlugin::GetTimeZone() {
    return Fetch(mTimeZone, "GetTimeZone");
}

std::string AndroidPlugin::GetVersionName() {
    return Fetch(mVersionName, "GetVersionName");
}

int32_t AndroidPlugin::GetVersionCode() {
    // 0 means not fetched yet, so a native answer of 0 is asked for again on the next call.
    if (mVersionCode == 0) {
        mVersionCode = Bridge().CallStaticInt(deviceUtil, "GetVersionCode");
    }
    return mVersionCode;
}

std::string AndroidPlugin::GetIdfa() {
    if (!mIdfa.empty()) {
        return mIdfa;
    }
    // This call returns no value; the id can only be read from mIdfa on a later GetIdfa, so
    // callers have to cope with "" and ask again.
    Bridge().CallStatic(deviceUtil, "GetGAID");
    return "";
}

std::string AndroidPlugin::GetMacAddress() {
    return Fetch(mMacAddress, "GetMacAddress");
}

std::string AndroidPlugin::GetAndroidId() {
    return Fetch(mAndroidId, "GetAndroidId");
}

std::string AndroidPlugin::GetUUID() {
    // Overwrites mUUID on every call, unlike the getters that go through Fetch.
    mUUID = Bridge().CallStaticString(deviceUtil, "GetUUID");
    TLogger::Debug("TT___mUUID " + mUUID);
    return mUUID;
}

} // namespace Corvane
