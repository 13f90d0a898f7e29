/*
 * Fits the fixed reference frame into a drawable and converts window points to reference
 * coordinates. The constructor computes the viewport once through Fit, and the object keeps it
 * with the sizes it came from, so a resize needs a new Letterbox. Both public conversions check
 * Empty() before Map, which divides by the window and viewport sizes; they differ in how they
 * treat points outside the picture.
 */
#include "engine/window/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Viewport Letterbox::Fit(int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        return Viewport{0, 0, 0, 0};
    }
    // Integer arithmetic with rounding, so that an exact multiple of the reference size has no bar at all.
    const int64_t w = drawableWidth;
    // 64 bits keep the products below from overflowing: an int times 1280 would do so above
    // 1,677,721 pixels.
    const int64_t h = drawableHeight;
    Viewport viewport;
    // Compares the aspect ratios by cross-multiplication, without division. A 1920 x 1080 drawable
    // is wider than the frame, so the height stays 1080 and the width is 607.5 rounded to 608,
    // leaving x = 656.
    if (w * kReferenceHeight > h * kReferenceWidth) {
        viewport.height = drawableHeight;
        viewport.width = static_cast<int>(
            std::max<int64_t>(1, (h * kReferenceWidth + kReferenceHeight / 2) / kReferenceHeight));
    } else {
        viewport.width = drawableWidth;
        viewport.height = static_cast<int>(
            std::max<int64_t>(1, (w * kReferenceHeight + kReferenceWidth / 2) / kReferenceWidth));
    }
    viewport.width = std::min(viewport.width, drawableWidth);
    viewport.height = std::min(viewport.height, drawableHeight);
    viewport.x = (drawableWidth - viewport.width) / 2;
    viewport.y = (drawableHeight - viewport.height) / 2;
    return viewport;
}

Letterbox::Letterbox(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight)
    : mWindowWidth(windowWidth), mWindowHeight(windowHeight), mDrawableWidth(drawableWidth),
      mDrawableHeight(drawableHeight), mViewport(Fit(drawableWidth, drawableHeight)) {}

bool Letterbox::Empty() const {
    return mWindowWidth <= 0 || mWindowHeight <= 0 || mViewport.width <= 0 || mViewport.height <= 0;
}

// Goes from points to pixels, flips y, then scales from the viewport to the reference frame. With
// a 960 x 540 window on a 1920 x 1080 drawable, point (480, 270) becomes pixel (960, 540) and then
// (360, 640), the frame's centre.
Vector2 Letterbox::Map(Vector2 windowPoint) const {
    const float pixelX =
        windowPoint.x * static_cast<float>(mDrawableWidth) / static_cast<float>(mWindowWidth);
    const float pixelYDown =
        windowPoint.y * static_cast<float>(mDrawableHeight) / static_cast<float>(mWindowHeight);
    const float pixelY = static_cast<float>(mDrawableHeight) - pixelYDown;
    return Vector2(
        (pixelX - static_cast<float>(mViewport.x)) * kReferenceWidth / static_cast<float>(mViewport.width),
        (pixelY - static_cast<float>(mViewport.y)) * kReferenceHeight / static_cast<float>(mViewport.height));
}

std::optional<Vector2> Letterbox::ToReference(Vector2 windowPoint) const {
    if (Empty()) {
        return std::nullopt;
    }
    const Vector2 p = Map(windowPoint);
    // Points exactly on an edge count as inside.
    if (p.x < 0.0f || p.x > kReferenceWidth || p.y < 0.0f || p.y > kReferenceHeight) {
        return std::nullopt;
    }
    return p;
}

Vector2 Letterbox::ToReferenceClamped(Vector2 windowPoint) const {
    if (Empty()) {
        return Vector2(0.0f, 0.0f);
    }
    const Vector2 p = Map(windowPoint);
    return Vector2(std::clamp(p.x, 0.0f, static_cast<float>(kReferenceWidth)),
                   std::clamp(p.y, 0.0f, static_cast<float>(kReferenceHeight)));
}

} // namespace engine
