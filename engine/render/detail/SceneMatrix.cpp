#include "engine/render/detail/SceneMatrix.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {
namespace {

/// A matrix whose first three columns are the given axes and whose fourth is the translation.
SceneMatrix FromAxes(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& translation) {
    SceneMatrix m;
    const Vector3 columns[4] = {x, y, z, translation};
    for (int c = 0; c < 4; ++c) {
        m.At(c, 0) = columns[c].x;
        m.At(c, 1) = columns[c].y;
        m.At(c, 2) = columns[c].z;
    }
    return m;
}

/// The inverse of a rigid motion whose rows (in world space) are the eye's axes.
SceneMatrix FromRows(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& origin) {
    SceneMatrix m;
    const Vector3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        m.At(0, r) = rows[r].x;
        m.At(1, r) = rows[r].y;
        m.At(2, r) = rows[r].z;
        m.At(3, r) = -Vector3::Dot(rows[r], origin);
    }
    return m;
}

} // namespace

SceneMatrix::SceneMatrix() {
    mValues[0] = mValues[5] = mValues[10] = mValues[15] = 1.0f;
}

SceneMatrix SceneMatrix::Pose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    return FromAxes(rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                    rotation * Vector3{0, 0, scale.z}, position);
}

SceneMatrix SceneMatrix::CameraView(const Vector3& position, const Quaternion& rotation) {
    // The camera sees along its forward (+z) with its right (+x) to the right of the screen and its up
    // (+y) up: that is the left-handed world. GL's eye looks along -z with +x right and +y up, a
    // right-handed frame. So eye = (right, up, -forward) components of the offset from the camera. The
    // mirror is along the line of sight, so what is left and right on screen stays as the world has it: a
    // point at world +x lands on the left of a camera turned to look along world -z, and mesh fronts,
    // clockwise as seen from the front, stay clockwise on screen.
    return FromRows(rotation * Vector3::Right(), rotation * Vector3::Up(), -(rotation * Vector3::Forward()),
                    position);
}

SceneMatrix SceneMatrix::LookAlong(const Vector3& origin, const Vector3& direction) {
    const Vector3 forward = direction.Normalized();
    const Vector3 helper = std::fabs(forward.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Vector3 right = Vector3::Cross(forward, helper).Normalized();
    const Vector3 up = Vector3::Cross(right, forward);
    return FromRows(right, up, -forward, origin);
}

SceneMatrix SceneMatrix::Perspective(float fieldOfView, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
    SceneMatrix m;
    m.At(0, 0) = f / aspect;
    m.At(1, 1) = f;
    m.At(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    m.At(3, 2) = 2.0f * farClip * nearClip / (nearClip - farClip);
    m.At(2, 3) = -1.0f;
    m.At(3, 3) = 0.0f;
    return m;
}

SceneMatrix SceneMatrix::Orthographic(float left, float right, float bottom, float top, float nearClip,
                                      float farClip) {
    SceneMatrix m;
    m.At(0, 0) = 2.0f / (right - left);
    m.At(1, 1) = 2.0f / (top - bottom);
    m.At(2, 2) = -2.0f / (farClip - nearClip);
    m.At(3, 0) = -(right + left) / (right - left);
    m.At(3, 1) = -(top + bottom) / (top - bottom);
    m.At(3, 2) = -(farClip + nearClip) / (farClip - nearClip);
    return m;
}

SceneMatrix SceneMatrix::operator*(const SceneMatrix& other) const {
    SceneMatrix m;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += At(k, r) * other.At(c, k);
            }
            m.At(c, r) = sum;
        }
    }
    return m;
}

Vector3 SceneMatrix::TransformAffine(const Vector3& p) const {
    return {At(0, 0) * p.x + At(1, 0) * p.y + At(2, 0) * p.z + At(3, 0),
            At(0, 1) * p.x + At(1, 1) * p.y + At(2, 1) * p.z + At(3, 1),
            At(0, 2) * p.x + At(1, 2) * p.y + At(2, 2) * p.z + At(3, 2)};
}

Vector3 SceneMatrix::TransformPoint(const Vector3& p) const {
    const Vector3 q = TransformAffine(p);
    const float w = At(0, 3) * p.x + At(1, 3) * p.y + At(2, 3) * p.z + At(3, 3);
    return std::fabs(w) < Mathf::kEpsilon ? q : q / w;
}

} // namespace engine
