/*
 * Lays out a group's active children in one pass, keeping a running position along the fill
 * direction and another across it. Both axes share the same arithmetic: sizes and gaps are swapped
 * into along and across at the start and swapped back when a child is placed. The pass also
 * records the space used, from which the group's own size is set at the end if it fits its
 * content.
 */
#include "framework/ui/UILayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace Corvane {

void UILayout::SettleLayout() {
    engine::SceneObject& go = Object();
    std::vector<engine::RectTransform*> children;
    for (const auto& child : go.Children()) {
        if (child->ActiveSelf()) {
            if (auto* rect = child->GetComponent<engine::RectTransform>()) {
                children.push_back(rect);
            }
        }
    }
    engine::RectTransform& self = engine::RectTransform::Of(go);
    const engine::Vector2 own = self.Size();
    const bool horizontal = mAxis == Axis::Horizontal;
    // Along: the direction the group fills; across: the one it wraps into.
    const float limit = (horizontal ? own.x : own.y) - 2.0f * padding;
    const float gapAlong = horizontal ? spacing.x : spacing.y;
    const float gapAcross = horizontal ? spacing.y : spacing.x;
    float along = 0.0f;
    float across = 0.0f;
    float lineDepth = 0.0f;
    float extent = 0.0f; // the furthest child edge along
    for (engine::RectTransform* child : children) {
        if (cellSize.x > 0.0f && cellSize.y > 0.0f) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        const engine::Vector2 size = child->Size();
        child->SetAnchors({0, 1}, {0, 1});
        child->SetPivot({0, 1});
        const float length = horizontal ? size.x : size.y;
        const float depth = horizontal ? size.y : size.x;
        // With a limit of 100, a spacing of 10 and children 45 long, the second starts at 55 and
        // ends exactly at 100, so it stays; the third would start at 110 and wraps. The test on
        // along keeps a child longer than the limit from leaving an empty line before it.
        if (mTiled && along > 0.0f && along + length > limit) {
            along = 0.0f;
            across += lineDepth + gapAcross;
            lineDepth = 0.0f;
        }
        const float x = padding + (horizontal ? along : across);
        const float y = padding + (horizontal ? across : along);
        // Interface y grows upwards, so moving down from the top-left anchor needs a negative
        // value.
        child->SetAnchoredPosition({x, -y});
        // Taken before the gap is added, so no spacing trails the last child: two children of 40
        // with a spacing of 10 give an extent of 90, while along ends at 100.
        extent = std::max(extent, along + length);
        along += length + gapAlong;
        lineDepth = std::max(lineDepth, depth);
    }
    if (!fitContent || children.empty()) {
        return;
    }
    // A tiled group keeps its length and grows across; a single line fits its length.
    if (mTiled) {
        // The last line is not yet part of across, so its depth is added here: rows 30 and 20
        // deep, with spacing 5 and padding 10, give 35 + 20 + 20 = 75.
        const float total = across + lineDepth + 2.0f * padding;
        self.SetSizeWithCurrentAnchors(horizontal ? engine::RectAxis::Vertical : engine::RectAxis::Horizontal,
                                       total);
    } else {
        self.SetSizeWithCurrentAnchors(horizontal ? engine::RectAxis::Horizontal : engine::RectAxis::Vertical,
                                       extent + 2.0f * padding);
    }
}

} // namespace Corvane
