#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around the collider's centre: a cylinder with half-ball ends along one local axis.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    /// Radius in local units, at least 0; the object's largest world scale across the axis applies.
    float Radius() const { return mRadius; }
    void SetRadius(float radius);
    /// Full length, ends included, in local units along the axis, at least 0 (never shorter than 2 radii).
    float Height() const { return mHeight; }
    void SetHeight(float height);
    /// The local axis of the length: 0 x, 1 y, 2 z.
    int Direction() const { return mDirection; }
    void SetDirection(int direction);

protected:
    std::unique_ptr<CollisionShape> CreateShape(const Vector3& scale, bool dynamic) override;

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
};

} // namespace engine
