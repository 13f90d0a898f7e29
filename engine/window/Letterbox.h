#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Viewport.h"

#include <optional>

namespace engine {

/// Where the 720 x 1280 reference frame sits in a window, and how the window's points map into it. The
/// window system reports pointer positions in window points (origin top left), the picture is drawn in
/// drawable pixels (origin bottom left); on a HiDPI screen the two differ by the display's scale.
class Letterbox {
public:
    static constexpr int kReferenceWidth = 720;
    static constexpr int kReferenceHeight = 1280;

    /// The largest rectangle of the reference frame's shape centred in a drawable of this size (pixels);
    /// bars fill the rest. An empty drawable (a minimised window) gives an empty viewport.
    static Viewport Fit(int drawableWidth, int drawableHeight);

    /// Takes the sizes of the window in points and of its drawable in pixels; the viewport is Fit's.
    Letterbox(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    const Viewport& GetViewport() const { return mViewport; }
    /// A window point in reference pixels (origin bottom left, y up); nothing when it lies outside the
    /// picture (on a bar or off the window) or the window is empty.
    std::optional<Vector2> ToReference(Vector2 windowPoint) const;
    /// A window point in reference pixels, clamped to the picture's edges (for a drag that leaves it).
    Vector2 ToReferenceClamped(Vector2 windowPoint) const;

private:
    /// Unclamped reference position; only meaningful when the viewport is not empty.
    Vector2 Map(Vector2 windowPoint) const;
    bool Empty() const;

    int mWindowWidth;
    int mWindowHeight;
    int mDrawableWidth;
    int mDrawableHeight;
    Viewport mViewport;
};

} // namespace engine
