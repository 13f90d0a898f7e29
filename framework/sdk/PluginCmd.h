#pragma once

#include <cstdint>

namespace Corvane {

/// Command numbers of the messages the native side sends (there is no 11).
enum class PluginCmd : int32_t {
    /// An unreadable message.
    None = 0,
    Location = 1,
    /// The advertising id has arrived (message key "gaid").
    Idfa = 2,
    HealthData = 3,
    LoadNative = 4,
    ShowNative = 5,
    CloseNative = 6,
    ShakePhone = 7,
    OpenHealth = 8,
    /// WeChat login answer (message key "result", an object with "code").
    WxLogin = 9,
    AppleLogin = 10,
    LongShakePhone = 12,
};

} // namespace Corvane
