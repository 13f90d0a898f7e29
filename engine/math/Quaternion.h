#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A unit quaternion rotation. Euler angles are in degrees and applied z first, then x, then y (so
/// Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)). A positive angle
/// turns clockwise when looking along the axis, as fits the left-handed world.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    /// Rotation of `degrees` about `axis` (need not be unit length).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Rotation from Euler angles in degrees, applied z, x, y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Spherical interpolation along the shortest arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Angle between two rotations in degrees, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    /// Euler angles in degrees, each in [0, 360), such that Euler(result) gives this rotation.
    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    /// Composition: (a * b) rotates by b first, then by a.
    Quaternion operator*(const Quaternion& o) const;
    /// Rotates a vector.
    Vector3 operator*(const Vector3& v) const;
};

} // namespace engine
