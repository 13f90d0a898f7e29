/*
 * Tags interface objects and picks a layer's parent, skipping entries whose object is gone.
 */
#include "framework/ui/LayerCtrl.h"

namespace Corvane {

void LayerCtrl::ToUILayer(engine::SceneObject* pGo) {
    if (pGo != nullptr) {
        pGo->SetTag("UI");
    }
}

engine::SceneObject* LayerCtrl::GetLayerTrans(UViewOrder pLayer) {
    // upper_bound lands just past pLayer's own entry, so the first step back tries that entry,
    // then ever lower ones.
    for (auto it = sLayerTrans.upper_bound(pLayer); it != sLayerTrans.begin();) {
        --it;
        if (engine::SceneObject* parent = it->second.Get()) {
            return parent;
        }
    }
    // Below every entry: the lowest canvas still there.
    for (const auto& [layer, parent] : sLayerTrans) {
        if (engine::SceneObject* go = parent.Get()) {
            return go;
        }
    }
    return nullptr;
}

} // namespace Corvane
