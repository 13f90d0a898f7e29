/*
 * Checks and stores a capsule's radius, length and axis, and builds the matching Bullet capsule
 * when the base class asks for a shape. Each accepted change calls ShapeChanged, so an enabled
 * collider is rebuilt at once; a rejected one leaves the old value in place.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/base/Log.h"
#include "engine/physics/detail/CollisionShape.h"
#include "engine/physics/detail/ShapeScale.h"

#include <btBulletCollisionCommon.h>

#include <cassert>
#include <cmath>
#include <string>

namespace engine {
namespace {
// Logs and asserts on failure; with asserts compiled out, the false result is what makes the
// setter skip the change.
bool Check(bool ok, const char* message) {
    if (!ok) {
        Log::Error(std::string("CapsuleCollider: ") + message);
        assert(false && "bad CapsuleCollider argument");
    }
    return ok;
}
} // namespace

void CapsuleCollider::SetRadius(float radius) {
    if (Check(radius >= 0.0f && std::isfinite(radius), "the radius must be a number of at least 0")) {
        mRadius = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (Check(height >= 0.0f && std::isfinite(height), "the height must be a number of at least 0")) {
        mHeight = height;
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(int direction) {
    if (Check(direction >= 0 && direction <= 2, "the direction must be 0 (x), 1 (y) or 2 (z)")) {
        mDirection = direction;
        ShapeChanged();
    }
}

std::unique_ptr<CollisionShape> CapsuleCollider::CreateShape(const Vector3& scale, bool /*dynamic*/) {
    const float radius = mRadius * LargestAcross(scale, mDirection);
    const float height = mHeight * std::fabs(AxisOf(scale, mDirection));
    // Bullet's height is the distance between the centres of the two ends.
    const float between = std::max(0.0f, height - 2.0f * radius);
    switch (mDirection) {
    case 0:
        return std::make_unique<CollisionShape>(std::make_unique<btCapsuleShapeX>(radius, between));
    case 2:
        return std::make_unique<CollisionShape>(std::make_unique<btCapsuleShapeZ>(radius, between));
    // Only direction 1 gets here, since SetDirection lets in 0 to 2; btCapsuleShape lies along y.
    default:
        return std::make_unique<CollisionShape>(std::make_unique<btCapsuleShape>(radius, between));
    }
}

} // namespace engine
