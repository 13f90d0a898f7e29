/*
 * Checks and stores a ball's radius and turns it into a world-scaled Bullet sphere.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/base/Log.h"
#include "engine/physics/detail/CollisionShape.h"
#include "engine/physics/detail/ShapeScale.h"

#include <btBulletCollisionCommon.h>

#include <cassert>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    // Negative, NaN and infinite values leave the old radius in place; 0 passes.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error("SphereCollider: the radius must be a number of at least 0");
        assert(false && "bad SphereCollider radius");
        return;
    }
    // Stored before the notification, since CreateShape reads it.
    mRadius = radius;
    ShapeChanged();
}

std::unique_ptr<CollisionShape> SphereCollider::CreateShape(const Vector3& scale, bool /*dynamic*/) {
    // The scale is baked into the radius: 0.5 at scale (1, 3, 2) gives 1.5.
    return std::make_unique<CollisionShape>(std::make_unique<btSphereShape>(mRadius * LargestAxis(scale)));
}

} // namespace engine
