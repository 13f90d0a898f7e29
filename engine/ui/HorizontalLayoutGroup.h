#pragma once

#include "engine/ui/LayoutController.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

/// Lines up the active children of its object from left to right, with padding around them and spacing
/// between them, and aligns the row in its rectangle. It pins each child's anchors to its own top-left
/// corner. With child width control, children take their preferred width (a text's, or a nested
/// group's); with content width fitting, the group's own width becomes what the row needs, growing
/// around its pivot. Layout runs in the frame's layout phase, or at once with Rebuild.
class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutController> {
public:
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    void SettleLayout() override;

    float Spacing() const { return mSpacing; }
    void SetSpacing(float spacing) { mSpacing = spacing; }
    const Padding& GetPadding() const { return mPadding; }
    void SetPadding(const Padding& padding) { mPadding = padding; }
    TextAnchor ChildAlignment() const { return mChildAlignment; }
    void SetChildAlignment(TextAnchor alignment) { mChildAlignment = alignment; }
    bool ChildControlWidth() const { return mChildControlWidth; }
    void SetChildControlWidth(bool value) { mChildControlWidth = value; }
    bool FitContentWidth() const { return mFitContentWidth; }
    void SetFitContentWidth(bool value) { mFitContentWidth = value; }

    /// Lays the children out now (nested groups first).
    void Rebuild();
    /// The width the row needs: padding, the children's widths and the spacing between them.
    float PreferredWidth() const;

private:
    float ChildWidth(const RectTransform& child) const;

    float mSpacing = 0.0f;
    Padding mPadding;
    TextAnchor mChildAlignment = TextAnchor::UpperLeft;
    bool mChildControlWidth = false;
    bool mFitContentWidth = false;
};

} // namespace engine
