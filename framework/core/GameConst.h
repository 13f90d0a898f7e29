#pragma once

#include <string_view>

namespace Corvane {

/// The framework's fixed names and numbers.
struct GameConst {
    /// Reference resolution of the user interface, in pixels (portrait).
    static constexpr int kUIWidth = 720;
    static constexpr int kUIHeight = 1280;
    /// Target frame rate, in frames per second.
    static constexpr int kGameFrameRate = 60;

    /// Name of the framework's persistent routine-runner object.
    static constexpr std::string_view kEngineGoName = "TLHostObject";
    /// Name of the object that receives the native plugin's messages.
    static constexpr std::string_view kSDKHostObject = "TMobileHostObject";

    /// File extension of asset bundles, name of their index and of the version file of patched assets.
    static constexpr std::string_view kAbExtension = ".ab";
    static constexpr std::string_view kAbIndex = "index";
    static constexpr std::string_view kVersionName = "version.fi";

    /// Names of the user-interface layers.
    static constexpr std::string_view kSLBottom = "Bottom";
    static constexpr std::string_view kSLMiddle = "Middle";
    static constexpr std::string_view kSLTop = "Top";
    static constexpr std::string_view kSLScreen = "Screen";

    /// Platform names.
    static constexpr std::string_view kOSAndroid = "android";
    static constexpr std::string_view kOSiOS = "ios";
    static constexpr std::string_view kOSPc = "pc";

    /// Stored key of the organic-install flag.
    static constexpr std::string_view kAppsFlyerOrganicKey = "AppsFlyerOrganicKey";
    /// Stored key of the push service's user id of this device, kept for binding it to the game account.
    static constexpr std::string_view kOneSingalPlayerIdKey = "OneSingalPlayerId";
};

} // namespace Corvane
