/*
 * Plain value type for colours: building, blending and comparing work on four floats, and no
 * channel is clamped.
 */
#pragma once

namespace engine {

/// A linear RGBA colour with channels in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    /// Colour from 8-bit channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Divides by 255 with no range check, so 51 gives 0.2 and 510 gives 2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(const Color& x, const Color& y, float t) {
        // Alpha is blended like the rest, and t is not clamped: t = 2 runs past y.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace engine
