#pragma once

#include "framework/sdk/CorvanePlugin.h"

#include <string_view>

namespace engine {
class NativeAndroid;
}

namespace Corvane {

/// The bridge of the Android build: device facts and actions are static calls into the native classes
/// "com.quorbit.plugin.DeviceUtil" and "com.quorbit.plugin.QuorbitTool" through the engine's native bridge
/// (engine::NativeAndroidServices). Each text fact is fetched once and then served from its cache while
/// it is non-empty; the version code is cached while non-zero. The advertising id is asked for on every
/// GetIdfa until the native side has sent it (TMobileMono passes it to SetIdfa).
class AndroidPlugin : public CorvanePlugin {
public:
    static constexpr std::string_view deviceUtil = "com.quorbit.plugin.DeviceUtil";
    static constexpr std::string_view quorbitTool = "com.quorbit.plugin.QuorbitTool";

    void ShakePhone(int64_t pMills, int32_t pAmplitude) override;
    /// A 30 ms vibration at amplitude 30.
    void LongShakePhone() override;
    void SendEmail(const std::string& pTo, const std::string& pContent) override;
    std::string GetLocation() override;
    std::string GetLanguage() override;
    std::string GetBundleId() override;
    std::string GetTimeZone() override;
    std::string GetVersionName() override;
    int32_t GetVersionCode() override;
    /// The known advertising id; otherwise starts the native fetch and answers "" at once.
    std::string GetIdfa() override;
    std::string GetMacAddress() override;
    /// The device's Android id.
    std::string GetAndroidId();

protected:
    /// The native UUID, kept in mUUID and logged.
    std::string GetUUID() override;

private:
    static engine::NativeAndroid& Bridge();
    /// The cached text, fetched through DeviceUtil's pMethod while the cache is empty.
    static std::string& Fetch(std::string& pCache, std::string_view pMethod);

    // Per bridge rather than per process, so that a fresh bridge starts with nothing cached.
    std::string mLang;
    std::string mBundleId;
    std::string mTimeZone;
    std::string mVersionName;
    std::string mAndroidId;
    std::string mMacAddress;
    std::string mLocation;
    int32_t mVersionCode = 0;
};

} // namespace Corvane
