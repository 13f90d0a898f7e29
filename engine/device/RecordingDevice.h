#pragma once

#include "engine/device/Device.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// One action asked of a RecordingDevice: the operation's name ("Vibrate", "SetSleepTimeout",
/// "RequestAdvertisingId", "UniqueDeviceId", "OpenUrl") and its argument as text ("" when it has none).
struct DeviceCall {
    std::string name;
    std::string argument;
    bool operator==(const DeviceCall&) const = default;
};

/// A device for tests: records every action asked of it (the read-only queries SleepTimeout and
/// NetworkReachability are not recorded) and gives the answers it was set up with. The advertising id
/// arrives in the next frame, as on a phone.
class RecordingDevice : public Device {
public:
    /// Delivers answers through `engine`'s Post; `engine` must outlive this.
    explicit RecordingDevice(Engine& engine) : mEngine(engine) {}

    void Vibrate(int milliseconds) override;
    void SetSleepTimeout(int seconds) override;
    int SleepTimeout() const override { return mSleepTimeout; }
    Reachability NetworkReachability() const override { return mReachability; }
    void RequestAdvertisingId(AdvertisingIdCallback callback) override;
    std::string UniqueDeviceId() override;
    /// Records the address; true for the web addresses a real device would open.
    bool OpenUrl(std::string_view url) override;

    const std::vector<DeviceCall>& Calls() const { return mCalls; }
    /// Number of recorded calls of this operation.
    size_t CountCalls(std::string_view name) const;

    void SetNetworkReachability(Reachability reachability) { mReachability = reachability; }
    /// What RequestAdvertisingId answers (default: "", tracking off, "" error).
    void SetAdvertisingAnswer(std::string id, bool trackingEnabled, std::string error);
    /// What UniqueDeviceId answers (default "recording-device-id").
    void SetUniqueDeviceId(std::string id) { mDeviceId = std::move(id); }

private:
    Engine& mEngine;
    std::vector<DeviceCall> mCalls;
    Reachability mReachability = Reachability::ReachableViaLocalAreaNetwork;
    int mSleepTimeout = kSystemSetting;
    std::string mAdvertisingId;
    bool mTrackingEnabled = false;
    std::string mAdvertisingError;
    std::string mDeviceId = "recording-device-id";
};

} // namespace engine
