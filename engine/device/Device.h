#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// How the network can be reached, as a phone reports it.
enum class Reachability { NotReachable, ReachableViaLocalAreaNetwork, ReachableViaCarrierDataNetwork };

/// The device's services that game code asks for: vibration, the screen's sleep time-out, network
/// reachability, identifiers and the browser. DesktopDevice stands in for a phone; RecordingDevice
/// records what was asked, for tests. Main thread only.
class Device {
public:
    /// Answer of RequestAdvertisingId: the identifier ("" when there is none), whether tracking is
    /// allowed, and an error text ("" on success).
    using AdvertisingIdCallback =
        std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
    /// SetSleepTimeout value: the screen never dims.
    static constexpr int kNeverSleep = -1;
    /// SetSleepTimeout value: the system's own setting.
    static constexpr int kSystemSetting = -2;

    virtual ~Device() = default;

    /// Vibrates for this many milliseconds.
    virtual void Vibrate(int milliseconds) = 0;
    /// Seconds of inactivity before the screen sleeps, or kNeverSleep / kSystemSetting.
    virtual void SetSleepTimeout(int seconds) = 0;
    virtual int SleepTimeout() const = 0;
    virtual Reachability NetworkReachability() const = 0;
    /// Asks for the advertising identifier; `callback` runs on the main thread in a later frame, never
    /// inside this call.
    virtual void RequestAdvertisingId(AdvertisingIdCallback callback) = 0;
    /// An identifier of this installation that stays the same across runs.
    virtual std::string UniqueDeviceId() = 0;
    /// Opens a web address in the browser. Only http and https addresses are opened; false (and a log
    /// line) for anything else or when no browser could be started.
    virtual bool OpenUrl(std::string_view url) = 0;

    /// True for an http:// or https:// address without spaces or control characters.
    static bool IsWebUrl(std::string_view url);
};

} // namespace engine
