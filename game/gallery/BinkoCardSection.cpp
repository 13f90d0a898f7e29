/*
 * Builds a bingo card in code and recolours it from a generated result. Create lays out the cells,
 * the status label and the button, then adds the component, whose public line counts Mark passes
 * to the generator. Mark finds the cells and the label again by object name, so the names given in
 * Create and the paths used in Mark must change together.
 */
#include "game/gallery/BinkoCardSection.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gallery/GalleryWidgets.h"
#include "game/slots/Binko5x5.h"

#include <set>
#include <string>

namespace {

constexpr float kCellSize = 100.0f;
// The pitch exceeds the cell size by 10, which is the gap between neighbouring cells.
constexpr float kCellPitch = 110.0f;

const engine::Color kUnmarked = engine::Color::FromBytes(90, 90, 110);
const engine::Color kLeftShare = engine::Color::FromBytes(240, 190, 40);
const engine::Color kRightShare = engine::Color::FromBytes(60, 140, 240);

} // namespace

engine::SceneObject* BinkoCardSection::Create(engine::SceneObject& parent) {
    engine::SceneObject* root =
        GalleryWidgets::Rect(&parent, "BinkoCardSection", {0.0f, 0.0f}, {600.0f, 760.0f});
    root->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(24, 40, 70));
    engine::SceneObject* card =
        GalleryWidgets::Rect(root, "card", {0.0f, 100.0f}, {5 * kCellPitch, 5 * kCellPitch});
    for (int cell = 0; cell < Corvane::Kit::Binko5x5::kGridCount; ++cell) {
        // Cells run row by row from the top left, around the card's centre. Cell 0 lies at (-220,
        // 220); cell 7 has column 2 and row 1, so it lies at (0, 110).
        const float x = static_cast<float>(cell % 5 - 2) * kCellPitch;
        const float y = static_cast<float>(2 - cell / 5) * kCellPitch;
        engine::SceneObject* object =
            GalleryWidgets::Rect(card, "cell" + std::to_string(cell), {x, y}, {kCellSize, kCellSize});
        object->AddComponent<engine::Image>()->SetColor(kUnmarked);
        // The printed number counts from 1, while object names and the generator's positions count
        // from 0.
        GalleryWidgets::Label(object, "label", {0.0f, 0.0f}, {kCellSize, kCellSize}, std::to_string(cell + 1),
                              32);
    }
    GalleryWidgets::Label(root, "status", {0.0f, -240.0f}, {560.0f, 50.0f}, "Press mark", 32);
    engine::SceneObject* mark = GalleryWidgets::Rect(root, "mark", {0.0f, -320.0f}, {220.0f, 80.0f});
    mark->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(60, 170, 90));
    mark->AddComponent<engine::Button>();
    GalleryWidgets::Label(mark, "label", {0.0f, 0.0f}, {220.0f, 80.0f}, "MARK", 32);
    auto* section = root->AddComponent<BinkoCardSection>();
    mark->GetComponent<engine::Button>()->OnClick().AddListener(
        [handle = engine::Handle<BinkoCardSection>(section)] {
            if (handle) {
                handle->Mark();
            }
        });
    return root;
}

void BinkoCardSection::Mark() {
    // List 0 holds the left share's cells, list 1 the right share's, and the length of list 2 is
    // the number of lines shown.
    const std::vector<std::vector<int>>& result = Corvane::Kit::Binko5x5::GetPos(leftLines, rightLines);
    const std::set<int> left(result[0].begin(), result[0].end());
    const std::set<int> right(result[1].begin(), result[1].end());
    for (int cell = 0; cell < Corvane::Kit::Binko5x5::kGridCount; ++cell) {
        engine::SceneObject* object = Object().FindChild("card/cell" + std::to_string(cell));
        engine::Image* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
        if (image != nullptr) {
            // The right share is tested first, so a cell in both shares turns blue. Unmarked cells
            // are repainted too, which clears the previous card.
            image->SetColor(right.contains(cell)  ? kRightShare
                            : left.contains(cell) ? kLeftShare
                                                  : kUnmarked);
        }
    }
    if (engine::SceneObject* label = Object().FindChild("status")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            const size_t lines = result[2].size();
            text->SetText(std::to_string(lines) + (lines == 1 ? " line" : " lines"));
        }
    }
}
