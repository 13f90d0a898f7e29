/*
 * Places the gallery's top view at its shared centre and wires its close button.
 */
#include "game/gallery/GalleryPopView.h"

#include "engine/core/SceneObject.h"
#include "framework/ui/UClickListener.h"
#include "framework/ui/UIMgr.h"

void GalleryPopView::OnInit() {
    if (engine::RectTransform* rect = rectTransform.Get()) {
        rect->SetAnchoredPosition(sCenter);
    }
    engine::SceneObject* go = viewObject.Get();
    // A view without an object or a "close" child is simply left without the callback.
    if (engine::SceneObject* close = go != nullptr ? go->FindChild("close") : nullptr) {
        Corvane::UClickListener::Get(close)->clickCallback = [](engine::SceneObject*, int) {
            Corvane::UIMgr::instance().Close<GalleryPopView>();
        };
    }
}
