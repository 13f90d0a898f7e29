#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object, local to its parent, with world-space accessors
/// computed through the parent chain. The hierarchy itself (parent, ordered children) is the object's;
/// the accessors here follow it. The world pose is kept once computed and marked stale, with the poses
/// below it, when this transform changes or the object moves under another parent.
class Transform {
public:
    explicit Transform(SceneObject& owner) : mOwner(&owner) {}

    SceneObject& Object() const { return *mOwner; }
    /// The parent's transform, or nullptr for a root.
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return mLocalPosition; }
    const Quaternion& LocalRotation() const { return mLocalRotation; }
    const Vector3& LocalScale() const { return mLocalScale; }
    Vector3 LocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    /// World-space position, rotation (degrees for Euler) and scale (lossy under rotated parents).
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    /// Both at once: the same result as SetPosition then SetRotation, for one walk of the parent chain.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// Moves by `delta` in world space.
    void Translate(const Vector3& delta) { SetPosition(Position() + delta); }

    /// Maps a point from this transform's local space to world space and back.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    /// A stamp that grows whenever this transform or one of its ancestors changed; physics compares it
    /// to know which bodies were moved by code.
    uint64_t ChangeStamp() const { return mStale ? World().stamp : mWorld.stamp; }

    /// The owner calls this when the object has been put under another parent (or none): the kept world
    /// poses of this subtree no longer hold.
    void ParentChanged();

private:
    /// The world-space pose and the newest stamp on the path from the root.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        uint64_t stamp = 0;
    };

    void Touch();
    /// The kept world pose, computed from the parent's first when stale.
    const WorldPose& World() const;
    /// Marks this pose and every pose below it stale. A stale pose has only stale poses below it (a pose
    /// is only ever computed after its parent's), so the walk stops at the first stale one.
    void MarkStale();

    SceneObject* mOwner;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::One();
    uint64_t mStamp = 0;
    mutable WorldPose mWorld;
    mutable bool mStale = true;
};

} // namespace engine
