#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A ball around the collider's centre.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    /// Radius in local units; the object's largest world scale applies. At least 0.
    float Radius() const { return mRadius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<CollisionShape> CreateShape(const Vector3& scale, bool dynamic) override;

private:
    float mRadius = 0.5f;
};

} // namespace engine
