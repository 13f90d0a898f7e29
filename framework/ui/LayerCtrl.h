#pragma once

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "framework/ui/UViewOrder.h"

#include <map>

namespace Corvane {

/// Where views of each layer go. WinMgr fills the table with its canvases; a layer it has no entry
/// for goes to the nearest canvas below it (Base shares the bottom canvas). Main thread only.
class LayerCtrl {
public:
    /// The parents of the layers; an entry whose object is gone reads as missing.
    static inline std::map<UViewOrder, engine::Handle<engine::SceneObject>> sLayerTrans;

    /// Puts the object on the render layer "UI" (the tag the interface's objects carry).
    static void ToUILayer(engine::SceneObject* pGo);
    /// The parent of the layer's views: its table entry, else the nearest lower layer's, else nullptr.
    static engine::SceneObject* GetLayerTrans(UViewOrder pLayer);
    /// The sorting order of the layer's canvas: the layer's value.
    static int GetOrderLayer(UViewOrder pLayer) { return static_cast<int>(pLayer); }
    static int GetZIndex(UViewOrder /*pLayer*/) { return 100; }
    static void MoveToFirst() {}
    static void MoveToLast() {}
};

} // namespace Corvane
