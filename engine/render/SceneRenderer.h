#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderPass.h"

#include <memory>
#include <set>
#include <string>

namespace engine {

class Engine;
class GlTexture;
struct MeshData;
class SceneMesh;

/// The 3D view: draws the render world's mesh renderers, skeleton animations and particle systems from its
/// first listed camera, lit by one key light (a directional light that casts shadows) and an ambient term.
/// Opaque meshes come first, then see-through ones and skeletons' sprite rigs (see SkeletonRig) from back to
/// front, then the particles as glowing sprites facing the camera, which add their light to what is behind.
/// Meshes and pictures go to the GPU once each and are kept for the pass's life. Without a camera it draws
/// nothing; a mesh it cannot draw is logged once and left out.
class SceneRenderer : public RenderPass {
public:
    /// Direction the key light shines in, in world space (down and away from the table's camera).
    static constexpr Vector3 kDefaultLightDirection{0.35f, -0.85f, -0.4f};
    static constexpr Color kDefaultLightColor{1.0f, 0.97f, 0.92f, 1.0f};
    static constexpr Color kDefaultAmbient{0.35f, 0.36f, 0.4f, 1.0f};

    /// Draws the world of `engine`, which must outlive the pass.
    explicit SceneRenderer(Engine& engine);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Create() override;
    void Draw(const Viewport& viewport) override;

    /// The key light: the world direction it shines in (need not be unit length) and its colour.
    void SetKeyLight(const Vector3& direction, const Color& color);
    const Vector3& KeyLightDirection() const { return mLightDirection; }
    const Color& KeyLightColor() const { return mLightColor; }
    /// Light that reaches every surface, shadowed or not.
    void SetAmbient(const Color& ambient) { mAmbient = ambient; }
    const Color& Ambient() const { return mAmbient; }

private:
    struct Gpu;
    struct Frame;

    /// Writes a warning the first time `key` comes up.
    void WarnOnce(const std::string& key, const std::string& message);
    /// The mesh on the GPU, uploaded on first use; null (logged once) for a mesh that cannot be drawn.
    const SceneMesh* UploadedMesh(const std::shared_ptr<const MeshData>& data);
    /// The picture of this resource name on the GPU; the plain white one when it cannot be drawn.
    const GlTexture* UploadedTexture(const std::string& name);
    void CollectMeshes(Frame& frame);
    void CollectSkeletons(Frame& frame);
    void DrawShadowMap(const Frame& frame);
    void DrawMeshes(const Frame& frame);
    void DrawParticles(const Frame& frame);

    Engine& mEngine;
    std::unique_ptr<Gpu> mGpu;
    Vector3 mLightDirection = kDefaultLightDirection;
    Color mLightColor = kDefaultLightColor;
    Color mAmbient = kDefaultAmbient;
    bool mCameraMissingReported = false;
    std::set<std::string> mWarned;
};

} // namespace engine
