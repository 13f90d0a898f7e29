/*
 * Brings object trees to life and takes them apart again. New trees are linked to a parent or
 * scene, given their active flags, registered, and only then woken, because the wake step skips
 * whatever has no scene or is inactive. Destruction runs at once when neither a frame nor a hook
 * is under way; otherwise it queues until FlushDestroyed at the frame's end. A destroyed component
 * leaves a null slot in mComponents, and CompactComponents closes such gaps between passes, so
 * indices hold for the length of a pass.
 */
#include "engine/core/Engine.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>

namespace engine {
namespace {

// Parents come before their children, so hooks run over the result reach an object before its
// descendants. The list is a snapshot: children added later are not in it.
void CollectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.Children()) {
        CollectTree(*child, out);
    }
}

} // namespace

/// Marks a run of lifecycle hooks: what a hook destroys outside a frame waits for the next frame's
/// destruction phase, so the code that ran the hook (AddComponent, SetActive) never holds a freed object.
class Engine::HookScope {
public:
    // A depth rather than a flag, because hooks nest: an Awake that adds a component opens a
    // second scope, and closing that one must not end the outer one.
    explicit HookScope(Engine& engine) : mEngine(engine) { ++mEngine.mHookDepth; }
    ~HookScope() { --mEngine.mHookDepth; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Engine& mEngine;
};

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    // The parent's scene wins over the active one, so a child of a persistent object lands in the
    // persistent scene too.
    return Attach(std::move(object),
                  parent != nullptr && parent->mScene != nullptr ? *parent->mScene : *mActiveScene, parent);
}

SceneObject* Engine::Attach(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent) {
    SceneObject* raw = root.get();
    raw->mParent = parent;
    raw->mTransform.ParentChanged();
    if (parent != nullptr) {
        parent->mChildren.push_back(std::move(root));
    } else {
        scene.mRoots.push_back(std::move(root));
    }
    // The list of changed objects can be dropped, since WakeTree goes through the whole tree
    // anyway.
    std::vector<SceneObject*> ignored;
    raw->RefreshActive(parent == nullptr || parent->mActiveInHierarchy, ignored);
    RegisterTree(*raw, &scene);
    WakeTree(*raw);
    return raw;
}

// Also used to move a tree to another scene: components already registered keep their slot, and
// just the scene pointers change.
void Engine::RegisterTree(SceneObject& object, Scene* scene) {
    object.mScene = scene;
    object.mEngine = this;
    for (auto& c : object.mComponents) {
        RegisterComponent(*c);
    }
    for (auto& child : object.mChildren) {
        RegisterTree(*child, scene);
    }
}

void Engine::RegisterComponent(Component& c) {
    if (!c.mRegistered) {
        c.mRegistered = true;
        // The index is the component's slot in mComponents. TearDown clears the slot through it,
        // and the start pass sorts by it to get creation order.
        c.mIndex = mComponents.size();
        mComponents.push_back(&c);
        AddToHookLists(c);
    }
}

// Bit n of the mask selects list n: a mask of 5 (binary 101) puts the index in lists 0 and 2.
// Indices must be added in ascending order, because ForEachStarted stops at the first one past its
// count.
void Engine::AddToHookLists(const Component& c) {
    const uint8_t hooks = c.OverriddenHooks();
    for (size_t bit = 0; bit < mHookLists.size(); ++bit) {
        if ((hooks & (1u << bit)) != 0) {
            mHookLists[bit].push_back(static_cast<uint32_t>(c.mIndex));
        }
    }
}

void Engine::WakeTree(SceneObject& root) {
    HookScope scope(*this);
    std::vector<SceneObject*> objects;
    CollectTree(root, objects);
    for (SceneObject* object : objects) {
        // Looked up at the object's turn, since a hook that ran earlier in this loop may have
        // deactivated it.
        if (!object->mActiveInHierarchy) {
            continue;
        }
        // Index loop: a hook may add components to the same object.
        for (size_t i = 0; i < object->mComponents.size(); ++i) {
            ActivateComponent(*object->mComponents[i]);
        }
    }
}

// Can be called repeatedly: the flags let Awake run once, OnEnable once per enabled spell, and
// Start be queued once. A disabled component on an active object still gets Awake, but neither
// OnEnable nor a place in the start queue. Each flag is set before its hook, so a nested call does
// not run the hook twice.
void Engine::ActivateComponent(Component& c) {
    HookScope scope(*this);
    if (c.mDestroyed || c.mObject == nullptr || !c.mObject->mActiveInHierarchy ||
        c.mObject->mScene == nullptr) {
        return;
    }
    if (!c.mAwoken) {
        c.mAwoken = true;
        c.Awake();
    }
    if (!c.IsActiveAndEnabled()) {
        return;
    }
    if (!c.mEnabledNotified) {
        c.mEnabledNotified = true;
        c.OnEnable();
    }
    // Checked again because OnEnable may have switched the component or its object off.
    if (!c.mStarted && !c.mStartQueued && c.IsActiveAndEnabled()) {
        c.mStartQueued = true;
        mStartQueue.emplace_back(&c);
    }
}

void Engine::DeactivateComponent(Component& c) {
    HookScope scope(*this);
    // OnDisable answers an earlier OnEnable; a component that was never enabled gets neither.
    if (c.mEnabledNotified) {
        c.mEnabledNotified = false;
        c.OnDisable();
    }
}

void Engine::OnComponentAdded(Component& c) {
    HookScope scope(*this);
    RegisterComponent(c);
    ActivateComponent(c);
}

// Unlike ForEachStarted, this also reaches components whose Start has not run yet. Handles are
// collected first because a call may register components and so grow mComponents; those newcomers
// are not visited.
void Engine::ForEachLiveComponent(const std::function<void(Component&)>& call) {
    HookScope scope(*this);
    std::vector<Handle<Component>> live;
    for (Component* c : mComponents) {
        if (c != nullptr && c->IsActiveAndEnabled()) {
            live.emplace_back(c);
        }
    }
    for (auto& handle : live) {
        // An earlier call may have disabled this component, so its state is tested again.
        if (Component* c = handle.Get(); c != nullptr && c->IsActiveAndEnabled()) {
            call(*c);
        }
    }
}

void Engine::NotifyApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Engine::OnActiveChanged(const std::vector<SceneObject*>& changed) {
    HookScope scope(*this);
    std::vector<Handle<SceneObject>> handles(changed.begin(), changed.end());
    for (auto& handle : handles) {
        SceneObject* object = handle.Get();
        if (object == nullptr) {
            continue;
        }
        for (size_t i = 0; i < object->mComponents.size(); ++i) {
            Component& c = *object->mComponents[i];
            // The object's present state decides, not the one it had when the list was made, as a
            // hook may toggle it halfway through.
            if (object->mActiveInHierarchy) {
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                // A component's routines belong to its object's active life; disabling the component
                // alone leaves them running.
                mScheduler.StopAll(&c);
            }
        }
    }
}

// The active scene is searched first, so its object wins when the persistent scene has one of the
// same name.
SceneObject* Engine::Find(std::string_view nameOrPath) const {
    SceneObject* found = mActiveScene->Find(nameOrPath, false);
    return found != nullptr ? found : mPersistentScene->Find(nameOrPath, false);
}

SceneObject* Engine::FindAny(std::string_view nameOrPath) const {
    SceneObject* found = mActiveScene->Find(nameOrPath, true);
    return found != nullptr ? found : mPersistentScene->Find(nameOrPath, true);
}

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = original.CloneTree();
    Scene& scene = parent != nullptr && parent->mScene != nullptr ? *parent->mScene : *mActiveScene;
    // On an active object Awake and OnEnable have run by the time the copy is returned; Start
    // waits for the next start pass.
    return Attach(std::move(copy), scene, parent);
}

SceneObject* Engine::InstantiatePrefab(std::string_view name, SceneObject* parent) {
    const SceneObject* prefab = mLoader->LoadPrefab(name);
    return prefab != nullptr ? Instantiate(*prefab, parent) : nullptr;
}

void Engine::Destroy(SceneObject* object) {
    if (object == nullptr || object->mDestroyQueued) {
        return;
    }
    if (!mInFrame && mHookDepth == 0) {
        DestroyTreeNow(*object);
        return;
    }
    std::vector<SceneObject*> tree;
    CollectTree(*object, tree);
    // Marking the whole tree makes a later Destroy of any object in it a no-op, so a child is not
    // queued again after its parent.
    for (SceneObject* o : tree) {
        o->mDestroyQueued = true;
    }
    mDestroyObjects.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->mDestroyed) {
        return;
    }
    if (!mInFrame && mHookDepth == 0) {
        DestroyComponentNow(*component);
        return;
    }
    // Nothing is marked here, so a component can be queued twice; FlushDestroyed tests each handle
    // before acting on it.
    mDestroyComponents.emplace_back(component);
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!mDestroyObjects.empty() || !mDestroyComponents.empty()) {
        std::vector<Handle<Component>> components;
        // Swapped out first, because an OnDestroy that destroys something appends to the member
        // list; that entry is handled in the next round.
        components.swap(mDestroyComponents);
        for (auto& handle : components) {
            if (Component* c = handle.Get(); c != nullptr && !c->mDestroyed) {
                DestroyComponentNow(*c);
            }
        }
        std::vector<Handle<SceneObject>> objects;
        objects.swap(mDestroyObjects);
        for (auto& handle : objects) {
            if (SceneObject* o = handle.Get()) {
                DestroyTreeNow(*o);
            }
        }
    }
}

void Engine::TearDown(Component& c) {
    if (c.mEnabledNotified) {
        c.mEnabledNotified = false;
        c.OnDisable();
    }
    if (c.mAwoken) {
        c.OnDestroy();
    }
    c.mDestroyed = true;
    // Stopped after the hooks, so that routines started in OnDisable or OnDestroy end as well.
    mScheduler.StopAll(&c);
    mScheduler.CancelAllRepeats(&c);
    if (c.mRegistered) {
        // The slot is emptied, not erased: erasing would shift the later components and make the
        // indices in mHookLists point at the wrong ones.
        mComponents[c.mIndex] = nullptr;
        ++mNullComponents;
        c.mRegistered = false;
    }
}

void Engine::DestroyComponentNow(Component& c) {
    TearDown(c);
    auto& list = c.mObject->mComponents;
    // Searched after TearDown, because its hooks may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out before the erase, so the destructor runs once the list no longer holds the
        // component.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

// Every component in the tree is torn down while all its objects still exist, so OnDestroy can
// reach parents and children. Then the root is unlinked and the tree is freed when owned goes out
// of scope.
void Engine::DestroyTreeNow(SceneObject& root) {
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    for (SceneObject* o : tree) {
        o->mDestroyQueued = true;
    }
    for (SceneObject* o : tree) {
        // Index loop: OnDestroy may add a component to its own object.
        for (size_t i = 0; i < o->mComponents.size(); ++i) {
            if (!o->mComponents[i]->mDestroyed) {
                TearDown(*o->mComponents[i]);
            }
        }
    }
    std::unique_ptr<SceneObject> owned;
    if (root.mParent != nullptr) {
        auto& siblings = root.mParent->mChildren;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &root; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (root.mScene != nullptr) {
        owned = root.mScene->TakeRoot(&root);
    }
}

// Must not run during a pass, as it renumbers components. Slots [A, null, C] become [A, C], C's
// index drops from 2 to 1, and the hook lists are rebuilt to match.
void Engine::CompactComponents() {
    if (mNullComponents == 0) {
        return;
    }
    std::erase(mComponents, nullptr);
    for (auto& list : mHookLists) {
        list.clear();
    }
    for (size_t i = 0; i < mComponents.size(); ++i) {
        mComponents[i]->mIndex = i;
        AddToHookLists(*mComponents[i]);
    }
    mNullComponents = 0;
}

size_t Engine::ComponentCount() const {
    return mComponents.size() - mNullComponents;
}

void Engine::MarkPersistent(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    // The whole tree moves, whichever of its objects was passed in, since a scene owns roots only.
    SceneObject* root = object;
    while (root->mParent != nullptr) {
        root = root->mParent;
    }
    if (root->mScene == mPersistentScene.get()) {
        return;
    }
    std::unique_ptr<SceneObject> owned = root->mScene != nullptr ? root->mScene->TakeRoot(root) : nullptr;
    if (!owned) {
        Log::Error("\"" + root->Name() + "\" is not in a scene and cannot be kept across scenes");
        return;
    }
    mPersistentScene->mRoots.push_back(std::move(owned));
    // No hooks run here: the components are already registered, and the move does not wake them
    // again.
    RegisterTree(*root, mPersistentScene.get());
}

} // namespace engine
