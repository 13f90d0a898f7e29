/*
 * Value type for positions and directions, with the arithmetic that the rest of the maths builds
 * on. Operators return new vectors, and the compound ones go through them. Lengths, distances and
 * unit vectors all come from Length, while equality compares the floats exactly.
 */
#pragma once

#include <cmath>

namespace engine {

/// A 3D vector in world units. The world is y up and left-handed (+z away from a camera with no
/// rotation, +x to its right).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root, which is enough for comparing lengths; a limit must then be squared
    // too, so length 3 is tested as 9.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero stays zero.
    Vector3 Normalized() const {
        float len = Length();
        // The threshold keeps a vanishing length from being divided by, which would give huge
        // values or NaN. Callers get the zero vector and not a unit one.
        return len > 1e-9f ? *this / len : Vector3{};
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Order matters, since swapping a and b flips the sign. Right x Up gives (0, 0, 1), which
        // is Forward.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }
    // t is not clamped, so values outside 0 to 1 extrapolate along the line.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};

constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

} // namespace engine
