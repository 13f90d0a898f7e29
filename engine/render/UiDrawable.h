#pragma once

namespace engine {

class Component;
class SkeletonAnimation;
class UiDrawList;

/// What the render world needs of a UI widget that draws (an image, a raw image, a text, an input field's
/// caret). The UI's widgets implement it, so that render keeps them in its lists and draws them without
/// knowing the UI module.
class UiDrawable {
public:
    /// The widget itself: its object's place in the tree fixes the draw order.
    virtual const Component& DrawnComponent() const = 0;
    /// The sorting order of the canvas it is drawn in: higher orders are drawn later, over lower ones,
    /// and tree order decides within one order.
    virtual int DrawSortingOrder() const = 0;
    /// Appends what it shows this frame, in screen space (reference pixels), with its colour, group alpha
    /// and clipping applied; nothing when it is not on a drawn canvas or fully transparent.
    virtual void BuildDraw(UiDrawList& list) const = 0;
    /// The skeleton this graphic draws on the interface, which the 3D pass then leaves out; null for most.
    virtual const SkeletonAnimation* DrawnSkeleton() const { return nullptr; }

protected:
    UiDrawable() = default;
    UiDrawable(const UiDrawable&) = default;
    UiDrawable& operator=(const UiDrawable&) = default;
    ~UiDrawable() = default;
};

} // namespace engine
