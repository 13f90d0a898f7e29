/*
 * Converts points between world space and the reference screen frame by way of camera-local space,
 * where z is the depth. Both directions take the view's half height at that depth from one helper,
 * so they undo each other away from zero depth, and picking rays are built from two such
 * conversions. The setters keep the lens values usable, and enabling or disabling the camera
 * enters it in the render world or takes it out.
 */
#include "engine/render/Camera.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kAspect = Camera::kReferenceWidth / Camera::kReferenceHeight;
}

void Camera::SetFieldOfView(float degrees) {
    mFieldOfView = Mathf::Clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // Written as negated comparisons so that NaN, which fails every comparison, is rejected too.
    if (!(nearClip > 0.0f) || !(farClip > nearClip)) {
        Log::Warning("camera clip planes need 0 < near < far (got " + std::to_string(nearClip) + ", " +
                     std::to_string(farClip) + "); keeping " + std::to_string(mNear) + ", " +
                     std::to_string(mFar));
        return;
    }
    mNear = nearClip;
    mFar = farClip;
}

void Camera::SetShadowDistance(float distance) {
    if (!(distance > 0.0f)) {
        Log::Warning("a camera's shadow distance must be above 0 (got " + std::to_string(distance) +
                     "); keeping " + std::to_string(mShadowDistance));
        return;
    }
    mShadowDistance = distance;
}

float Camera::HalfHeightAt(float depth) const {
    // In perspective the result is negative for a negative depth. At 60 degrees and depth 10 it is
    // 10 * tan(30°), about 5.77.
    return mOrthographic ? mOrthographicSize : depth * std::tan(mFieldOfView * 0.5f * Mathf::kDeg2Rad);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform& t = GetTransform();
    const Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    // A point in the camera's plane has no screen position; it maps to the centre.
    const float halfHeight = HalfHeightAt(local.z);
    if (std::fabs(halfHeight) < Mathf::kEpsilon) {
        return {kReferenceWidth * 0.5f, kReferenceHeight * 0.5f, local.z};
    }
    // Behind a perspective camera halfHeight is negative, so x and y come out mirrored; callers
    // must check the returned z.
    const float nx = local.x / (halfHeight * kAspect);
    const float ny = local.y / halfHeight;
    return {(nx + 1.0f) * 0.5f * kReferenceWidth, (ny + 1.0f) * 0.5f * kReferenceHeight, local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float halfHeight = HalfHeightAt(screen.z);
    // Maps 0..720 to -1..1, so x = 540 gives 0.5.
    const float nx = screen.x / kReferenceWidth * 2.0f - 1.0f;
    const float ny = screen.y / kReferenceHeight * 2.0f - 1.0f;
    const Vector3 local{nx * halfHeight * kAspect, ny * halfHeight, screen.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // Two depths one unit apart give the direction for a perspective and an orthographic view alike.
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, mNear});
    const Vector3 farther = ScreenToWorldPoint({screen.x, screen.y, mNear + 1.0f});
    return {nearPoint, (farther - nearPoint).Normalized()};
}

void Camera::OnEnable() {
    GetEngine().Service<RenderWorld>().Join(*this);
}

void Camera::OnDisable() {
    // Without a render world there is nothing to leave, so disabling does nothing.
    if (RenderWorld* world = GetEngine().FindService<RenderWorld>()) {
        world->Leave(*this);
    }
}

} // namespace engine
