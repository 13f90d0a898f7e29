#pragma once

#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace engine {

// How the colliders fit their dimensions to an object's world scale: lengths along an axis take that
// axis's scale, radii the largest scale across them (so a squashed sphere still encloses its object).

inline Vector3 AbsScale(const Vector3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

inline float AxisOf(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

inline float LargestAxis(const Vector3& s) {
    const Vector3 a = AbsScale(s);
    return std::max({a.x, a.y, a.z});
}

/// The largest scale across `axis` (the two other axes).
inline float LargestAcross(const Vector3& s, int axis) {
    const Vector3 a = AbsScale(s);
    return axis == 0 ? std::max(a.y, a.z) : (axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
}

/// Bullet's collision margin for a convex shape whose thinnest half-dimension is `smallest`: the usual
/// 4 cm, less for small parts so the margin never eats the shape.
inline float ConvexMargin(float smallest) {
    return std::min(0.04f, 0.2f * smallest);
}

} // namespace engine
