#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A camera: what the window's renderer draws from. It looks along its object's forward (+z) axis, with
/// its right (+x) to the right of the screen. Screen points are in the 720 x 1280 reference frame, origin
/// at the bottom left, y up, like the input stream's.
class Camera : public ComponentOf<Camera> {
public:
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1280.0f;

    /// Vertical field of view in degrees, kept within (0, 180).
    float FieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees);
    /// Distances of the near and far clip planes in world units (near > 0, far > near).
    float NearClip() const { return mNear; }
    float FarClip() const { return mFar; }
    void SetClipPlanes(float nearClip, float farClip);
    const Color& ClearColor() const { return mClearColor; }
    void SetClearColor(const Color& color) { mClearColor = color; }
    bool Orthographic() const { return mOrthographic; }
    void SetOrthographic(bool orthographic) { mOrthographic = orthographic; }
    /// How far in front of the camera the key light's shadows reach (world units, > 0); the shadow map's
    /// detail is spread over the view up to here, so a small scene wants a short distance.
    float ShadowDistance() const { return mShadowDistance; }
    void SetShadowDistance(float distance);
    /// Half the view's height in world units when orthographic.
    float OrthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float halfHeight) { mOrthographicSize = halfHeight; }

    /// The reference-frame point where a world point appears; z is its distance in front of the camera
    /// (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at a reference-frame point (x, y) and a distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The ray from the near clip plane through a reference-frame point, into the scene.
    Ray ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half the view's height at distance 1 (perspective) or in world units (orthographic).
    float HalfHeightAt(float depth) const;

    float mFieldOfView = 60.0f;
    float mNear = 0.3f;
    float mFar = 1000.0f;
    float mShadowDistance = 60.0f;
    Color mClearColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool mOrthographic = false;
    float mOrthographicSize = 5.0f;
};

} // namespace engine
