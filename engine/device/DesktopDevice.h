#pragma once

#include "engine/device/Device.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Engine;

/// The device services of a desktop computer, standing in for a phone's. Vibration is logged; the sleep
/// time-out switches the screen saver when a window is up; reachability is whatever was set (a local
/// network by default). The unique device id and the advertising id are random UUIDs made once and kept
/// in the files "device_id" and "advertising_id" of the engine's data directory, so they survive restarts
/// (without a data directory they last for this object only). Web addresses open with xdg-open.
/// Vibrations are not felt: the first one is logged.
class DesktopDevice : public Device {
public:
    /// Starts the browser for a checked web address; true when it was started.
    using Launcher = std::function<bool(const std::string& url)>;

    /// Uses `engine`'s data directory and delivers answers through its Post; `engine` must outlive this.
    explicit DesktopDevice(Engine& engine);

    void Vibrate(int milliseconds) override;
    void SetSleepTimeout(int seconds) override;
    int SleepTimeout() const override { return mSleepTimeout; }
    Reachability NetworkReachability() const override { return mReachability; }
    /// Sets what NetworkReachability reports (the desktop has no carrier network to probe).
    void SetNetworkReachability(Reachability reachability);
    /// Answers with the kept advertising id and tracking enabled, in the next frame.
    void RequestAdvertisingId(AdvertisingIdCallback callback) override;
    std::string UniqueDeviceId() override;
    bool OpenUrl(std::string_view url) override;

    /// Replaces the browser launcher (tests start no browser).
    void SetLauncher(Launcher launcher) { mLauncher = std::move(launcher); }
    /// The default launcher: RunDetached("xdg-open", url).
    static bool LaunchBrowser(const std::string& url);
    /// A browser stand-in for runs without a window: each address is appended to the file at `path` as a
    /// JSON line {"time": seconds since 1970, "url": ...} (its folder is made), so a person or a test can
    /// see which pages the game opened; false when the file cannot be written.
    static Launcher KeepInFile(std::string path);
    /// Runs `program` (searched in PATH) with one argument in a detached process, through fork and
    /// execvp (no shell, so the argument is never interpreted); false, with a log line, when it cannot be
    /// started. Does not wait for the program to finish.
    static bool RunDetached(const std::string& program, const std::string& argument);

private:
    std::string KeptId(const char* fileName, std::string& cache);

    Engine& mEngine;
    Launcher mLauncher = &DesktopDevice::LaunchBrowser;
    Reachability mReachability = Reachability::ReachableViaLocalAreaNetwork;
    int mSleepTimeout = kSystemSetting;
    bool mVibrated = false;
    std::string mDeviceId;
    std::string mAdvertisingId;
};

} // namespace engine
