#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Corvane {

/// The bridge to the phone's native side: device facts (language, bundle id, time zone, version, device
/// and advertising ids) and actions (vibration, e-mail). The base answers with neutral facts and does
/// nothing; each platform variant overrides what its native side offers. Main thread only.
class CorvanePlugin {
public:
    virtual ~CorvanePlugin() = default;

    /// The bridge of this build (PcPlugin on the desktop), made on first request and kept for the
    /// process. Makes sure first that the native message receiver (TMobileMono::current) exists.
    static CorvanePlugin& current();
    /// Replaces the bridge (a test installs AndroidPlugin over the native stand-in); nullptr forgets it, so
    /// that the next current() makes this build's variant afresh.
    static void Use(std::unique_ptr<CorvanePlugin> pPlugin);

    /// Vibrates for pMills milliseconds at pAmplitude (1-255).
    virtual void ShakePhone(int64_t pMills, int32_t pAmplitude);
    virtual void LongShakePhone();
    virtual void ShakePhoneSequence(int64_t pMills, int32_t pAmp, int32_t pCount);
    virtual void ShakeStop();
    virtual void SendEmail(const std::string& pTo, const std::string& pContent);
    virtual std::string GetLocation();
    virtual std::string GetLanguage();
    /// The application's package id (deployment setting "appPackage").
    virtual std::string GetBundleId();
    virtual std::string GetTimeZone();
    /// The application's version text.
    virtual std::string GetVersionName();
    virtual int32_t GetVersionCode();
    /// The advertising id, or "" while it is not known.
    virtual std::string GetIdfa();
    virtual std::string GetStep();
    virtual std::string GetLauchData();
    virtual void callNative(int32_t pCmd);
    virtual void callNative2(int32_t pCmd, int32_t pParam1, int32_t pParam2);
    virtual std::string GetDisplayName();
    /// Keeps the advertising id that the native side reported.
    virtual void SetIdfa(const std::string& pIdfa);
    virtual std::string GetMacAddress();

    /// The persistent device id: the one in memory, else the stored one ("game_kudid_1_xf"), else the
    /// variant's UUID (the engine's device id when it has none), which is then stored when longer than
    /// 10 characters.
    std::string GetUDID();

protected:
    /// The variant's own device UUID, or "".
    virtual std::string GetUUID();

    std::string mUUID;
    std::string mIdfa;

private:
    static inline std::unique_ptr<CorvanePlugin> sInstance;
};

} // namespace Corvane
