#pragma once

#include "engine/math/Vector2.h"

#include <algorithm>

namespace engine {

/// An axis-aligned rectangle: bottom-left corner (x, y) and size, in the units of the space it lives in
/// (reference pixels for screen rectangles). Width and height are never negative in rectangles the UI
/// computes.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges count as inside.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    /// The overlap of two rectangles; zero-sized at a's corner when they do not overlap.
    static Rect Intersection(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.XMax(), b.XMax());
        const float y1 = std::min(a.YMax(), b.YMax());
        if (x1 < x0 || y1 < y0) {
            return {a.x, a.y, 0.0f, 0.0f};
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
};

} // namespace engine
