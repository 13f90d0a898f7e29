/*
 * Checks and stores a box's edge lengths and builds the Bullet shape from them on demand. A new
 * size goes through ShapeChanged, which marks the cached shape stale and, while the collider is
 * enabled, has it leave and rejoin the world.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/base/Log.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/CollisionShape.h"
#include "engine/physics/detail/ShapeScale.h"

#include <btBulletCollisionCommon.h>

#include <cassert>
#include <cmath>

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    // NaN already fails the comparisons; isfinite is what turns away infinity.
    const bool ok = size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f && std::isfinite(size.x) &&
                    std::isfinite(size.y) && std::isfinite(size.z);
    if (!ok) {
        Log::Error("BoxCollider: the size must be three numbers of at least 0");
        assert(false && "bad BoxCollider size");
        return;
    }
    mSize = size;
    ShapeChanged();
}

std::unique_ptr<CollisionShape> BoxCollider::CreateShape(const Vector3& scale, bool /*dynamic*/) {
    // btBoxShape takes half extents: size (2, 1, 4) at scale (1, 3, 1) gives (1, 1.5, 2).
    const Vector3 half = Vector3::Scale(mSize, AbsScale(scale)) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    box->setMargin(ConvexMargin(std::min({half.x, half.y, half.z})));
    return std::make_unique<CollisionShape>(std::move(box));
}

} // namespace engine
