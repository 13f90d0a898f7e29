#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>

namespace engine {

/// A 4 x 4 matrix of the 3D pass, column-major as GLSL takes it (element [column * 4 + row]).
class SceneMatrix {
public:
    /// The identity.
    SceneMatrix();

    /// The model matrix of a world pose: scale, then rotation, then translation.
    static SceneMatrix Pose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// The world-to-eye matrix of a camera at a world pose. This is the one place where the engine's
    /// left-handed world meets GL's right-handed eye space; see the definition.
    static SceneMatrix CameraView(const Vector3& position, const Quaternion& rotation);
    /// A right-handed eye space at `origin` looking along `direction` (any up that is not parallel),
    /// for views where handedness does not matter (the key light's depth pass).
    static SceneMatrix LookAlong(const Vector3& origin, const Vector3& direction);
    /// GL's perspective projection: vertical field of view in degrees, width / height, clip distances.
    static SceneMatrix Perspective(float fieldOfView, float aspect, float nearClip, float farClip);
    /// GL's orthographic projection of the eye-space box [left, right] x [bottom, top] x [-far, -near].
    static SceneMatrix Orthographic(float left, float right, float bottom, float top, float nearClip,
                                    float farClip);

    SceneMatrix operator*(const SceneMatrix& other) const;
    /// The point mapped with w = 1, divided by the resulting w (clip space to normalised device space).
    Vector3 TransformPoint(const Vector3& point) const;
    /// The point mapped without the division (for affine matrices).
    Vector3 TransformAffine(const Vector3& point) const;

    float& At(int column, int row) { return mValues[static_cast<size_t>(column * 4 + row)]; }
    float At(int column, int row) const { return mValues[static_cast<size_t>(column * 4 + row)]; }
    const float* Data() const { return mValues.data(); }

private:
    std::array<float, 16> mValues{};
};

} // namespace engine
