#pragma once

#include "engine/core/EngineService.h"

#include <vector>

namespace engine {

class Camera;
class Engine;
class MeshRenderer;
class ParticleSystem;
class SkeletonAnimation;
class UiDrawable;

/// What there is to draw: the cameras, mesh renderers, particle systems, skeleton animations and UI
/// graphics that are active and enabled, so that a renderer draws from lists instead of walking the tree.
/// Components join in OnEnable and leave in OnDisable, which the engine also runs before destroying an
/// enabled component, so no list ever holds a destroyed one. Lists keep join order (a component that is
/// disabled and enabled again goes to the end); UiGraphicsInDrawOrder sorts the UI graphics for drawing.
/// Headless the lists are kept just the same. Main thread only.
class RenderWorld : public EngineService {
public:
    explicit RenderWorld(Engine& engine);

    /// Lists a component that became active and enabled; nothing when it is listed already.
    void Join(Camera& camera);
    void Join(MeshRenderer& renderer);
    void Join(ParticleSystem& particles);
    void Join(SkeletonAnimation& skeleton);
    void Join(UiDrawable& graphic);
    /// Takes a component off its list; nothing when it is not listed.
    void Leave(Camera& camera);
    void Leave(MeshRenderer& renderer);
    void Leave(ParticleSystem& particles);
    void Leave(SkeletonAnimation& skeleton);
    void Leave(UiDrawable& graphic);

    /// The listed components of each kind, in join order.
    const std::vector<Camera*>& Cameras() const { return mCameras; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return mMeshRenderers; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return mParticleSystems; }
    const std::vector<SkeletonAnimation*>& SkeletonAnimations() const { return mSkeletonAnimations; }
    const std::vector<UiDrawable*>& UiGraphics() const { return mUiGraphics; }
    /// The listed UI graphics in the order they are drawn, each over the ones before it: tree order
    /// (parents before children, siblings in order, the graphics of one object in component order), the
    /// active scene's before the persistent scene's. Worked out on each call, so that reparenting and
    /// sibling moves show at once.
    std::vector<UiDrawable*> UiGraphicsInDrawOrder() const;

private:
    Engine& mEngine;
    std::vector<Camera*> mCameras;
    std::vector<MeshRenderer*> mMeshRenderers;
    std::vector<ParticleSystem*> mParticleSystems;
    std::vector<SkeletonAnimation*> mSkeletonAnimations;
    std::vector<UiDrawable*> mUiGraphics;
};

} // namespace engine
