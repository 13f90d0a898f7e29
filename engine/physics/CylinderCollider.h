#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A cylinder around the collider's centre along one local axis (pins, posts, the nails of the table).
class CylinderCollider : public ComponentOf<CylinderCollider, Collider> {
public:
    /// Radius in local units, at least 0; the object's largest world scale across the axis applies.
    float Radius() const { return mRadius; }
    void SetRadius(float radius);
    /// Full length in local units along the axis, at least 0.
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
