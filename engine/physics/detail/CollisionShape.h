#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <utility>

namespace engine {

/// The Bullet shape a collider builds. Public headers name it only as an incomplete type, so Bullet
/// stays out of them.
class CollisionShape {
public:
    explicit CollisionShape(std::unique_ptr<btCollisionShape> shape) : mShape(std::move(shape)) {}

    btCollisionShape* Bullet() const { return mShape.get(); }

private:
    std::unique_ptr<btCollisionShape> mShape;
};

} // namespace engine
