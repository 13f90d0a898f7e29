#include "framework/core/GameConfig.h"

namespace Corvane {

void GameConfig::Init(int pScreenWidth, int pScreenHeight) {
    // The flags follow the player's platform: the Windows and macOS players and editors count as
    // Windows editors, the phones as mobile asset-bundle players. This desktop Linux build is none of
    // those, and such platforms run as the editor.
    isEditor = true;
    isWin = false;
    isAndroid = false;
    isIOS = false;
    isMobile = false;
    isIphoneX = false;
    if (pScreenWidth > 0 && static_cast<double>(pScreenHeight) / pScreenWidth >= 1.97) {
        isFullScreen = true;
    }
}

} // namespace Corvane
