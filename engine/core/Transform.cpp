#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {
namespace {
uint64_t NextStamp() {
    static uint64_t sCounter = 0;
    return ++sCounter;
}
} // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = mOwner->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::Touch() { mStamp = NextStamp(); }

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
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(mLocalPosition) : mLocalPosition;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * mLocalRotation : mLocalRotation;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), mLocalScale) : mLocalScale;
}

void Transform::SetPosition(const Vector3& p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * q : q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 s = LossyScale();
    Vector3 v = Rotation().Inverse() * (world - Position());
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

uint64_t Transform::ChangeStamp() const {
    const Transform* parent = Parent();
    return parent != nullptr ? std::max(mStamp, parent->ChangeStamp()) : mStamp;
}

} // namespace engine
