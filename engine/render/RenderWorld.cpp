#include "engine/render/RenderWorld.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/UiDrawable.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

template <class T> void Add(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T> void Remove(std::vector<T*>& list, T& item) {
    // Erase, not swap with the last: the order is part of the contract.
    if (auto it = std::find(list.begin(), list.end(), &item); it != list.end()) {
        list.erase(it);
    }
}

/// The component's place in depth-first tree order: scene, then the sibling index at each level from the
/// root down, then its index among its object's components.
std::vector<size_t> TreeKey(const Component& component, const Scene& activeScene) {
    // Built leaf first, then reversed: the scene, each sibling index from the root down (shifted by one),
    // a 0 that ends the path, then the component's index. The 0 sorts an object's own graphics before any
    // child's, whatever their component index.
    std::vector<size_t> key;
    const SceneObject& object = component.Object();
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &component) {
            key.push_back(i);
            break;
        }
    }
    key.push_back(0);
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        key.push_back(static_cast<size_t>(o->SiblingIndex()) + 1);
    }
    key.push_back(object.GetScene() == &activeScene ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

RenderWorld::RenderWorld(Engine& engine) : mEngine(engine) {}

void RenderWorld::Join(Camera& camera) {
    Add(mCameras, camera);
}
void RenderWorld::Join(MeshRenderer& renderer) {
    Add(mMeshRenderers, renderer);
}
void RenderWorld::Join(ParticleSystem& particles) {
    Add(mParticleSystems, particles);
}
void RenderWorld::Join(SkeletonAnimation& skeleton) {
    Add(mSkeletonAnimations, skeleton);
}
void RenderWorld::Join(UiDrawable& graphic) {
    Add(mUiGraphics, graphic);
}
void RenderWorld::Leave(Camera& camera) {
    Remove(mCameras, camera);
}
void RenderWorld::Leave(MeshRenderer& renderer) {
    Remove(mMeshRenderers, renderer);
}
void RenderWorld::Leave(ParticleSystem& particles) {
    Remove(mParticleSystems, particles);
}
void RenderWorld::Leave(SkeletonAnimation& skeleton) {
    Remove(mSkeletonAnimations, skeleton);
}
void RenderWorld::Leave(UiDrawable& graphic) {
    Remove(mUiGraphics, graphic);
}

std::vector<UiDrawable*> RenderWorld::UiGraphicsInDrawOrder() const {
    std::vector<std::pair<std::vector<size_t>, UiDrawable*>> keyed;
    keyed.reserve(mUiGraphics.size());
    for (UiDrawable* graphic : mUiGraphics) {
        keyed.emplace_back(TreeKey(graphic->DrawnComponent(), mEngine.ActiveScene()), graphic);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UiDrawable*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& entry : keyed) {
        ordered.push_back(entry.second);
    }
    return ordered;
}

} // namespace engine
