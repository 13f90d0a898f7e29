#pragma once

namespace engine {

class Component;

/// What the render world needs of a UI widget that draws (an image, a raw image, a text). The UI's
/// graphics implement it, so that render keeps them in its lists without knowing the UI module; the
/// window's renderer reaches their drawing state through it.
class UiDrawable {
public:
    /// The widget itself: its object's place in the tree fixes the draw order.
    virtual const Component& DrawnComponent() const = 0;

protected:
    UiDrawable() = default;
    UiDrawable(const UiDrawable&) = default;
    UiDrawable& operator=(const UiDrawable&) = default;
    ~UiDrawable() = default;
};

} // namespace engine
