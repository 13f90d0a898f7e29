#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A half line in world space: from its origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` world units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
