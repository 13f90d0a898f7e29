#pragma once

#include "engine/sdk/NativeAndroid.h"
#include "engine/sdk/SdkStandIn.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// The desktop stand-in for the maker's two native plugin classes, "com.quorbit.plugin.DeviceUtil"
/// (device facts) and "com.quorbit.plugin.QuorbitTool" (actions). Facts come from the deployment settings
/// (sdk.native.language, sdk.native.timeZone, sdk.native.versionCode, appPackage) and from the engine's
/// device (its install id, from which the UUID and the Android id are made). "GetGAID" starts an
/// asynchronous fetch of the device's advertising id whose answer arrives sdk.native.gaidDelay seconds of
/// real time later as the message {"cmd":2,"gaid":id} to "TMobileHostObject.OnReceiveAndroidData"; with
/// sdk.native.gaidEnabled false (tracking limited) no answer comes. Vibration goes to the device. In
/// recording mode every call is kept as (method, arguments joined by ", "). An unknown class or method
/// is logged and answers "" or 0.
class NativeAndroidStandIn : public NativeAndroid, public SdkStandIn {
public:
    static constexpr std::string_view kDeviceUtil = "com.quorbit.plugin.DeviceUtil";
    static constexpr std::string_view kQuorbitTool = "com.quorbit.plugin.QuorbitTool";
    /// Where the advertising id is sent.
    static constexpr std::string_view kReceiverObject = "TMobileHostObject";
    static constexpr std::string_view kReceiverMethod = "OnReceiveAndroidData";
    /// Command number of the advertising-id message.
    static constexpr int kGaidCommand = 2;
    /// What Android reports to apps as the MAC address since version 6.
    static constexpr std::string_view kHiddenMacAddress = "02:00:00:00:00:00";

    /// Reads its knobs from the deployment settings; `engine` must outlive this.
    explicit NativeAndroidStandIn(Engine& engine);
    ~NativeAndroidStandIn() override;

    std::string CallStaticString(std::string_view className, std::string_view method) override;
    int32_t CallStaticInt(std::string_view className, std::string_view method) override;
    void CallStatic(std::string_view className, std::string_view method,
                    std::vector<NativeArg> args = {}) override;

    /// Replaces the answer of a text method of DeviceUtil ("GetLanguage", "GetUUID", ...).
    void SetTextAnswer(std::string method, std::string answer);
    void SetVersionCode(int32_t versionCode) { mVersionCode = versionCode; }
    void SetGaidEnabled(bool enabled) { mGaidEnabled = enabled; }
    /// Seconds of real time between the device's answer and the message.
    void SetGaidDelay(double seconds) { mGaidDelay = seconds; }

private:
    std::string TextFact(std::string_view method);
    void StartGaidFetch();
    void OnGaid(const std::string& id, const std::string& error);

    std::map<std::string, std::string, std::less<>> mTextAnswers;
    int32_t mVersionCode = 1;
    bool mGaidEnabled = true;
    double mGaidDelay = 0.5;
    bool mGaidPending = false;
    // Read by the device's answer, which may arrive after this object is gone.
    std::shared_ptr<NativeAndroidStandIn*> mSelf;
};

} // namespace engine
