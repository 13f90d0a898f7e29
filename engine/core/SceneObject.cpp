/*
 * Implements the scene tree's nodes: activation, moving between parents, lookup and copying. Each
 * node is owned by exactly one list, its parent's children or its scene's roots, and a move
 * transfers that unique_ptr. The effective active flag is cached in every node, so changes to a
 * node's own flag or parent run RefreshActive over the subtree and then report the changed nodes
 * to the engine. Detached trees have no engine or scene and go through the same code without
 * notifications, which is how prefabs are built and cloned.
 */
#include "engine/core/SceneObject.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"

#include <algorithm>
#include <cassert>

namespace engine {

// The transform is handed a reference to its object, so the object must stay at one address; the
// header deletes copying for the same class.
SceneObject::SceneObject(std::string name) : mName(std::move(name)), mTransform(*this) {}

// Defined here because destroying the component list needs the full Component type, which the
// header only declares.
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    return Engine::Current().Find(nameOrPath);
}

void SceneObject::SetActive(bool active) {
    if (mActiveSelf == active) {
        return;
    }
    mActiveSelf = active;
    std::vector<SceneObject*> changed;
    // Under an inactive parent, switching on changes only the object's own flag: the effective
    // state stays false, `changed` stays empty and the engine hears nothing.
    RefreshActive(mParent == nullptr || mParent->mActiveInHierarchy, changed);
    // The engine is told after the whole subtree is updated, so whatever it runs sees consistent
    // flags.
    if (mEngine != nullptr && mScene != nullptr && !changed.empty()) {
        mEngine->OnActiveChanged(changed);
    }
}

// Appends the nodes whose effective state flipped, parents before children. If a root is switched
// off, an active child is listed, but a grandchild that was already off itself is not.
void SceneObject::RefreshActive(bool parentActive, std::vector<SceneObject*>& changed) {
    bool now = parentActive && mActiveSelf;
    if (now != mActiveInHierarchy) {
        mActiveInHierarchy = now;
        changed.push_back(this);
    }
    for (auto& child : mChildren) {
        child->RefreshActive(now, changed);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    // A null parent is let through even for a root object, which then moves to the end of the
    // scene's roots.
    if (parent == mParent && parent != nullptr) {
        return;
    }
    // The walk starts at `parent` itself, so parenting an object to itself is refused too. A cycle
    // would cut the subtree off from its scene and make the recursive walks endless.
    for (SceneObject* p = parent; p != nullptr; p = p->mParent) {
        if (p == this) {
            Log::Error("cannot parent \"" + mName + "\" under its own descendant");
            return;
        }
    }
    if (parent != nullptr && parent->mEngine != mEngine && mEngine != nullptr) {
        Log::Error("cannot parent \"" + mName + "\" under an object outside its engine");
        return;
    }
    // The world pose has to be read while the old parent is still linked.
    Vector3 worldPos = mTransform.Position();
    Quaternion worldRot = mTransform.Rotation();
    Vector3 worldScale = mTransform.LossyScale();

    // Holds the object while it is in neither list; without it, erasing the old slot would destroy
    // the object.
    std::unique_ptr<SceneObject> self;
    if (mParent != nullptr) {
        auto& siblings = mParent->mChildren;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        assert(it != siblings.end());
        self = std::move(*it);
        siblings.erase(it);
    } else if (mScene != nullptr) {
        self = mScene->TakeRoot(this);
    }
    if (!self) {
        Log::Error("\"" + mName + "\" is not owned by a parent or scene and cannot be moved");
        return;
    }

    // Moving to the root stays in the object's current scene; moving under a parent adopts the
    // parent's scene.
    Scene* targetScene = parent != nullptr ? parent->mScene : mScene;
    mParent = parent;
    mTransform.ParentChanged();
    if (parent != nullptr) {
        parent->mChildren.push_back(std::move(self));
    } else {
        targetScene->mRoots.push_back(std::move(self));
    }
    if (targetScene != mScene && mEngine != nullptr) {
        mEngine->RegisterTree(*this, targetScene);
    }

    if (keepWorld) {
        mTransform.SetPosition(worldPos);
        mTransform.SetRotation(worldRot);
        Vector3 parentScale = parent != nullptr ? parent->mTransform.LossyScale() : Vector3::One();
        // The local scale is the old world scale divided by the parent's, per axis: 6 under a
        // parent of 3 becomes 2. Where the parent's scale is 0 the world value is used as it is,
        // which avoids a division by zero.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        mTransform.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    } else {
        mTransform.SetLocalPosition(mTransform.LocalPosition());
    }

    std::vector<SceneObject*> changed;
    // The new parent may differ in active state from the old one, so the move itself can enable or
    // disable the subtree.
    RefreshActive(mParent == nullptr || mParent->mActiveInHierarchy, changed);
    if (mEngine != nullptr && mScene != nullptr && !changed.empty()) {
        mEngine->OnActiveChanged(changed);
    }
}

size_t SceneObject::SiblingIndex() const {
    // A detached object without a parent falls back to its own children, where it cannot be found,
    // and so gets 0.
    const auto& siblings =
        mParent != nullptr ? mParent->mChildren : (mScene != nullptr ? mScene->mRoots : mChildren);
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto* siblings =
        mParent != nullptr ? &mParent->mChildren : (mScene != nullptr ? &mScene->mRoots : nullptr);
    if (siblings == nullptr) {
        return;
    }
    size_t from = SiblingIndex();
    // The list contains this object, so its size is at least 1 and the subtraction cannot wrap.
    index = std::min(index, siblings->size() - 1);
    std::unique_ptr<SceneObject> self = std::move((*siblings)[from]);
    siblings->erase(siblings->begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after the removal, so it is the final one: in A, B, C, D, moving
    // A to 2 gives B, C, A, D.
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Each step takes the first child of that name and does not go back: if the first of two children
// "a" lacks "x", then "a/x" finds nothing. An empty path gives nullptr, and a trailing slash is
// ignored.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->mChildren) {
            if (child->mName == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (const auto& child : mChildren) {
        if (child->mName == name) {
            return child.get();
        }
        // A child's whole subtree is searched before its next sibling, so a deeper match can come
        // ahead of a shallower one.
        if (SceneObject* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before the engine is told, so callbacks can
    // already reach the object. In a detached tree no callback runs.
    raw->mObject = this;
    mComponents.push_back(std::move(component));
    if (mEngine != nullptr && mScene != nullptr) {
        mEngine->OnComponentAdded(*raw);
    }
    return raw;
}

std::unique_ptr<SceneObject> SceneObject::CloneTree() const {
    CloneRemap copies;
    std::unique_ptr<SceneObject> copy = CloneNode(copies);
    // References are redirected only after the whole subtree is copied, since a component may
    // point to a node that is cloned later.
    copies.Apply();
    return copy;
}

std::unique_ptr<SceneObject> SceneObject::CloneNode(CloneRemap& copies) const {
    auto copy = std::make_unique<SceneObject>(mName);
    copies.Map(*this, *copy);
    copy->mTag = mTag;
    copy->mActiveSelf = mActiveSelf;
    // The copy has no parent yet, so its effective state starts from its own flag rather than from
    // the source's ancestors.
    copy->mActiveInHierarchy = mActiveSelf;
    copy->mTransform.SetLocalPosition(mTransform.LocalPosition());
    copy->mTransform.SetLocalRotation(mTransform.LocalRotation());
    copy->mTransform.SetLocalScale(mTransform.LocalScale());
    for (const auto& c : mComponents) {
        std::unique_ptr<Component> cc = c->Clone();
        copies.Map(*c, *cc);
        cc->mObject = copy.get();
        copy->mComponents.push_back(std::move(cc));
    }
    for (const auto& child : mChildren) {
        std::unique_ptr<SceneObject> cc = child->CloneNode(copies);
        cc->mParent = copy.get();
        // The transform is told after the parent link is set, as in the other places that attach a
        // node.
        cc->mTransform.ParentChanged();
        copy->mChildren.push_back(std::move(cc));
    }
    return copy;
}

void SceneObject::AddDetachedChild(std::unique_ptr<SceneObject> child) {
    // Attaching here neither registers the child with an engine nor refreshes active flags, so
    // both sides must be outside a scene. Objects already in one move through SetParent.
    assert(mScene == nullptr && child->mScene == nullptr);
    child->mParent = this;
    child->mTransform.ParentChanged();
    mChildren.push_back(std::move(child));
}

} // namespace engine
