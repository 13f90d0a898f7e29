/*
 * Measures and places a row of children in one pass over the hierarchy. Rebuild settles enabled
 * nested groups first, optionally resizes its own rectangle to fit, then walks the children with a
 * running x offset. PreferredWidth and ChildWidth call each other through nested groups, so a
 * width request descends the tree without moving anything.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {
namespace {

std::vector<RectTransform*> LaidOutChildren(const SceneObject& object) {
    std::vector<RectTransform*> children;
    for (const auto& child : object.Children()) {
        // Only the child's own active flag counts, so a row can be measured while its parent is
        // inactive.
        if (!child->ActiveSelf() || child->IsDestroyed()) {
            continue;
        }
        if (RectTransform* rt = child->GetComponent<RectTransform>()) {
            children.push_back(rt);
        }
    }
    return children;
}

const HorizontalLayoutGroup* EnabledGroup(const SceneObject& object) {
    const auto* group = object.GetComponent<HorizontalLayoutGroup>();
    return group != nullptr && group->Enabled() ? group : nullptr;
}

} // namespace

void HorizontalLayoutGroup::SettleLayout() {
    Rebuild();
}

float HorizontalLayoutGroup::ChildWidth(const RectTransform& child) const {
    if (mChildControlWidth) {
        // An enabled nested group takes precedence over a text on the same object. Children with
        // neither, and all children when width control is off, keep their current width.
        if (const HorizontalLayoutGroup* nested = EnabledGroup(child.Object())) {
            return nested->PreferredWidth();
        }
        if (const Text* text = child.Object().GetComponent<Text>()) {
            return text->PreferredWidth();
        }
    }
    return child.Size().x;
}

float HorizontalLayoutGroup::PreferredWidth() const {
    const auto children = LaidOutChildren(Object());
    float width = mPadding.left + mPadding.right;
    // Spacing is added before each child but the first, so an empty row needs just its padding.
    for (size_t i = 0; i < children.size(); ++i) {
        width += ChildWidth(*children[i]) + (i > 0 ? mSpacing : 0.0f);
    }
    return width;
}

void HorizontalLayoutGroup::Rebuild() {
    const auto children = LaidOutChildren(Object());
    for (RectTransform* child : children) {
        // A nested group settles its own width before this row measures it.
        if (auto* nested = child->Object().GetComponent<HorizontalLayoutGroup>();
            nested != nullptr && nested->Enabled()) {
            nested->Rebuild();
        }
    }
    RectTransform& self = GetRectTransform();
    if (mFitContentWidth) {
        self.SetSizeWithCurrentAnchors(RectAxis::Horizontal, PreferredWidth());
    }
    // Read after the fit above, which may have changed the width.
    const Vector2 size = self.Size();
    const Vector2 align = TextAnchorFraction(mChildAlignment);
    const float rowWidth = PreferredWidth() - mPadding.left - mPadding.right;
    const float innerWidth = size.x - mPadding.left - mPadding.right;
    const float innerHeight = size.y - mPadding.top - mPadding.bottom;

    // The alignment fraction shares out the spare width. With width 100, side padding 10, two
    // children of 20 and spacing 5, the row is 45 and the inner width 80; a fraction of 0.5 starts
    // the row at 10 + 35 * 0.5 = 27.5. A row that is too wide makes the spare width negative, so
    // it overflows.
    float x = mPadding.left + (innerWidth - rowWidth) * align.x;
    for (RectTransform* child : children) {
        const float width = ChildWidth(*child);
        const float height = child->Size().y;
        // Anchors pinned to the top-left corner make the size delta the size and the anchored position
        // an offset from that corner.
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta({width, height});
        const Vector2 pivot = child->Pivot();
        const float top = -mPadding.top - (innerHeight - height) * (1.0f - align.y);
        // The anchored position places the pivot, not the corner. With x 10, top -5, size 20 by 30
        // and a centred pivot, it is (20, -20).
        child->SetAnchoredPosition({x + pivot.x * width, top - (1.0f - pivot.y) * height});
        x += width + mSpacing;
    }
}

} // namespace engine
