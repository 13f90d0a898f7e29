#pragma once

#include "framework/core/IManager.h"

namespace Corvane {

/// Creates the interface's event system, UI camera and the four layer canvases of the views, all kept
/// across scene loads. Main thread only.
class WinMgr : public IManager {
public:
    static WinMgr& instance();
    int priority() const override { return 10; }
    void ClearData(ClearState /*pState*/) override {}

    /// Creates "EventSystem" and "UICamera" and lays out the canvases; nothing when they exist.
    void CreateGameCanvas();
    /// Creates the canvases "BottomCanvas", "MiddleCanvas", "TopCanvas" and "ScreenCanvas", sorted at
    /// the layer values 200 to 500, and enters them in LayerCtrl's table.
    void LayoutCanvas();
};

} // namespace Corvane
