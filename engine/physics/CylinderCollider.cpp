/*
 * Turns a radius, a height and an axis number into a Bullet cylinder. The setters check their
 * argument first, then store it and call ShapeChanged(); a refused value leaves both field and
 * shape as they were. CreateShape() reads the three fields and the world scale together, so the
 * order of the setter calls does not matter.
 */
#include "engine/physics/CylinderCollider.h"

#include "engine/base/Log.h"
#include "engine/physics/detail/CollisionShape.h"
#include "engine/physics/detail/ShapeScale.h"

#include <btBulletCollisionCommon.h>

#include <cassert>
#include <cmath>
#include <string>

namespace engine {
namespace {
bool Check(bool ok, const char* message) {
    if (!ok) {
        Log::Error(std::string("CylinderCollider: ") + message);
        assert(false && "bad CylinderCollider argument");
    }
    return ok;
}
} // namespace

void CylinderCollider::SetRadius(float radius) {
    if (Check(radius >= 0.0f && std::isfinite(radius), "the radius must be a number of at least 0")) {
        mRadius = radius;
        ShapeChanged();
    }
}

void CylinderCollider::SetHeight(float height) {
    if (Check(height >= 0.0f && std::isfinite(height), "the height must be a number of at least 0")) {
        mHeight = height;
        ShapeChanged();
    }
}

void CylinderCollider::SetDirection(int direction) {
    if (Check(direction >= 0 && direction <= 2, "the direction must be 0 (x), 1 (y) or 2 (z)")) {
        mDirection = direction;
        ShapeChanged();
    }
}

std::unique_ptr<CollisionShape> CylinderCollider::CreateShape(const Vector3& scale, bool /*dynamic*/) {
    const float radius = mRadius * LargestAcross(scale, mDirection);
    // Bullet takes half extents, and the absolute value keeps a mirrored scale from giving a
    // negative one. With height 2, direction 1 and scale (2, -3, 1), the half length is 0.5 · 2 ·
    // 3 = 3.
    const float half = 0.5f * mHeight * std::fabs(AxisOf(scale, mDirection));
    std::unique_ptr<btCylinderShape> shape;
    switch (mDirection) {
    case 0:
        shape = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius));
        break;
    case 2:
        shape = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half));
        break;
    default:
        shape = std::make_unique<btCylinderShape>(btVector3(radius, half, radius));
        break;
    }
    shape->setMargin(ConvexMargin(std::min(radius, half)));
    return std::make_unique<CollisionShape>(std::move(shape));
}

} // namespace engine
