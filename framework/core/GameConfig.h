#pragma once

#include "framework/core/GameConst.h"

#include <string_view>

namespace Corvane {

/// Platform flags, decided once at start by Init. Main thread only.
class GameConfig {
public:
    static inline bool assetBundleMode = false;
    /// Never set in this game.
    static inline bool usePatch = false;
    static inline bool useMix = false;
    static inline bool isWin = false;
    static inline bool isAndroid = false;
    static inline bool isEditor = false;
    static inline bool isIOS = false;
    static inline bool isMobile = false;
    static inline bool isIphoneX = false;
    /// Set when the screen is at least 1.97 times as tall as it is wide; never cleared again.
    static inline bool isFullScreen = false;
    /// The platform name the framework reports, whatever it runs on.
    static constexpr std::string_view osName = GameConst::kOSAndroid;

    /// Sets the flags for this build's platform and a screen of the given size in pixels (by default the
    /// reference resolution, which is also the headless screen).
    static void Init(int pScreenWidth = GameConst::kUIWidth, int pScreenHeight = GameConst::kUIHeight);
};

} // namespace Corvane
