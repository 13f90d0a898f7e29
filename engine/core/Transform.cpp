/*
 * Keeps a local pose per object and derives the world pose from it on demand. Setters store local
 * values, take a fresh stamp and mark the subtree stale; the next world read recomputes from the
 * nearest ancestor that is still current. World-space setters convert into the parent's space
 * first, so the local values remain the only source.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {
namespace {
// One counter serves all transforms, so stamps of different objects can be compared and a later
// change has the larger one.
uint64_t NextStamp() {
    static uint64_t sCounter = 0;
    return ++sCounter;
}
} // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = mOwner->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::Touch() {
    mStamp = NextStamp();
    MarkStale();
}

void Transform::ParentChanged() {
    MarkStale();
}

void Transform::MarkStale() {
    if (mStale) {
        return;
    }
    mStale = true;
    for (const auto& child : mOwner->Children()) {
        child->GetTransform().MarkStale();
    }
}

const Transform::WorldPose& Transform::World() const {
    if (!mStale) {
        return mWorld;
    }
    const Transform* parent = Parent();
    if (parent == nullptr) {
        mWorld = {mLocalPosition, mLocalRotation, mLocalScale, mStamp};
    } else {
        const WorldPose& up = parent->World();
        // Scale, then rotate, then move: under an unrotated parent at x = 10 with scale 2, local x
        // = 1 lands at 12.
        mWorld.position = up.position + up.rotation * Vector3::Scale(up.scale, mLocalPosition);
        mWorld.rotation = up.rotation * mLocalRotation;
        mWorld.scale = Vector3::Scale(up.scale, mLocalScale);
        // The newest change on the path wins: own stamp 5 under a parent with 9 gives 9.
        mWorld.stamp = std::max(mStamp, up.stamp);
    }
    mStale = false;
    return mWorld;
}

void Transform::SetLocalPosition(const Vector3& p) {
    mLocalPosition = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    mLocalRotation = q.Normalized();
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    mLocalScale = s;
    Touch();
}

Vector3 Transform::Position() const {
    return World().position;
}

Quaternion Transform::Rotation() const {
    return World().rotation;
}

Vector3 Transform::LossyScale() const {
    return World().scale;
}

void Transform::SetPosition(const Vector3& p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const Transform* parent = Parent();
    if (parent == nullptr) {
        mLocalPosition = p;
        mLocalRotation = q.Normalized();
    } else {
        // Both conversions read only the parent's pose, so writing the position first doesn't
        // disturb the rotation. The single Touch afterwards gives one stamp for both.
        mLocalPosition = parent->InverseTransformPoint(p);
        mLocalRotation = (parent->Rotation().Inverse() * q).Normalized();
    }
    Touch();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const WorldPose& world = World();
    return world.position + world.rotation * Vector3::Scale(world.scale, local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const WorldPose& world = World();
    const Vector3 s = world.scale;
    const Vector3 v = world.rotation.Inverse() * (point - world.position);
    // Undoes TransformPoint in reverse order. An axis with zero scale has no inverse and yields 0,
    // so SetPosition under such a parent cannot reach an arbitrary point on that axis.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

} // namespace engine
