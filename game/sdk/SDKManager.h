#pragma once

#include <string>

/// The game's own SDK step, run once by the loading scene after the framework's start: settles the
/// game's device id, tags the push user and starts the ad manager with the mediation runtime and its two
/// ad units. Main thread only.
class SDKManager {
public:
    /// The outcome of InitAsync: already finished when it returns; faulted with the failure's text.
    struct Task {
        bool faulted = false;
        std::string error;
    };

    /// Deployment settings with the mediation network's ad unit ids (16 hexadecimal digits each).
    static constexpr const char* kRewardUnitSetting = "sdk.max.rewardUnitId";
    static constexpr const char* kFullUnitSetting = "sdk.max.fullUnitId";
    /// Stored integer: 1 once the player has tapped redeem.
    static constexpr const char* kFirstRedeemClickKey = "firstRedeemClick";

    /// The manager, made on first use.
    static SDKManager& Instance();

    /// Checks the device id, then starts the ad manager (runtime Max, a rewarded and an interstitial
    /// unit, auto-load on). Any failure is logged and comes back in the task; nothing waits on it.
    Task InitAsync();
    /// When GameData::deviceId is empty: asks the device for its advertising id and, on the answer,
    /// sets GameData::deviceId (the device's unique id when the advertising id is empty) and sends the
    /// push tags {"deviceId": id} plus "lotteryActivity": "no" until the player has tapped redeem.
    void CheckDeviceId();

private:
    SDKManager() = default;
};
