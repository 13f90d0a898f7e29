/*
 * Polls a report on each update and rewrites the label when the text differs.
 */
#include "game/gallery/GalleryStatus.h"

void GalleryStatus::Update() {
    engine::Text* text = label.Get();
    if (text == nullptr || !report) {
        return;
    }
    std::string now = report();
    if (now != text->GetText()) {
        text->SetText(std::move(now));
    }
}
