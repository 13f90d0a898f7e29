#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box around the collider's centre, aligned with the object's axes.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    /// Full edge lengths in local units, each at least 0; the object's world scale applies per axis.
    const Vector3& Size() const { return mSize; }
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<CollisionShape> CreateShape(const Vector3& scale, bool dynamic) override;

private:
    Vector3 mSize = Vector3::One();
};

} // namespace engine
