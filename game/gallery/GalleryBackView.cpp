/*
 * Places the gallery's bottom view at the shared centre during initialisation.
 */
#include "game/gallery/GalleryBackView.h"

void GalleryBackView::OnInit() {
    if (engine::RectTransform* rect = rectTransform.Get()) {
        rect->SetAnchoredPosition(sCenter);
    }
}
