#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CloneRemap;
class Component;
class Engine;
class Scene;

/// A node of the scene tree: name, tag, active flag, transform, ordered children and components. A scene
/// owns its root objects; an object owns its children and components. Create objects through
/// Engine::CreateObject or SceneObject::Create, destroy them through Engine::Destroy (deferred to the end
/// of the frame); keep Handle<SceneObject> anywhere the object may be gone.
class SceneObject : public Tracked {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    /// Creates an object at the root of the current engine's active scene.
    static SceneObject* Create(std::string name);
    /// The first active object of this name (or "a/b" path from a root) in any loaded scene, or nullptr.
    static SceneObject* Find(std::string_view nameOrPath);

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }

    bool ActiveSelf() const { return mActiveSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    /// Activates or deactivates the object; components below follow with OnEnable/OnDisable.
    void SetActive(bool active);

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    SceneObject* Parent() const { return mParent; }
    size_t ChildCount() const { return mChildren.size(); }
    SceneObject* Child(size_t index) const {
        return index < mChildren.size() ? mChildren[index].get() : nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return mChildren; }
    /// Moves this object under `parent` (nullptr: to the root of its scene), last among the siblings.
    /// With `keepWorld` the world pose stays; otherwise the local pose does.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// The descendant at a "/"-separated path of child names ("adBtn/Show/button"), active or not.
    SceneObject* FindChild(std::string_view path) const;
    /// The first descendant (depth first) with this name, active or not.
    SceneObject* FindDescendant(std::string_view name) const;

    /// Adds a component of type T (constructed with `args`) and returns it; Awake and OnEnable run now if
    /// the object is in a scene and active.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    /// The first component of type T (or derived from T), or nullptr.
    template <class T> T* GetComponent() const {
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found.push_back(t);
            }
        }
        return found;
    }
    /// The first T on this object or a descendant (depth first); inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : mChildren) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    /// The scene that holds this object, or nullptr for a detached object (a prefab template).
    Scene* GetScene() const { return mScene; }
    /// True once Destroy was called on it or an ancestor.
    bool IsDestroyed() const { return mDestroyQueued; }

    /// A detached copy of this subtree with copies of its components (for Instantiate and prefabs). The
    /// copies' object references (ObjectRef fields) that pointed into the subtree point at the copies.
    std::unique_ptr<SceneObject> CloneTree() const;
    /// Adds a detached child to a detached object (scene and prefab building).
    void AddDetachedChild(std::unique_ptr<SceneObject> child);

private:
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;
    friend class Component;

    void RefreshActive(bool parentActive, std::vector<SceneObject*>& changed);
    std::unique_ptr<SceneObject> CloneNode(CloneRemap& copies) const;

    std::string mName;
    std::string mTag = "Untagged";
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyQueued = false;
    Transform mTransform;
    SceneObject* mParent = nullptr;
    Scene* mScene = nullptr;
    Engine* mEngine = nullptr;
    std::vector<std::unique_ptr<SceneObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
};

/// Shows or hides the object behind `object` if it is still there; a handle whose object is gone does
/// nothing.
inline void SetActive(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* target = object.Get()) {
        target->SetActive(active);
    }
}

} // namespace engine
