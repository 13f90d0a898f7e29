/*
 * Looks up, counts and detaches objects of a scene by walking the trees below its roots. Find
 * takes either a plain name, searched at all depths, or a path that starts at a root.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {

// Compares a child before its subtree, and that subtree before the next sibling. Unless inactive
// objects are wanted, an inactive child is skipped together with everything below it.
SceneObject* FindBelow(const SceneObject& object, std::string_view name, bool includeInactive) {
    for (const auto& child : object.Children()) {
        if (!includeInactive && !child->ActiveInHierarchy()) {
            continue;
        }
        if (child->Name() == name) {
            return child.get();
        }
        if (SceneObject* found = FindBelow(*child, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

// Counts the object itself, so a leaf gives 1 and an object with two leaves gives 3.
size_t CountBelow(const SceneObject& object) {
    size_t n = 1;
    for (const auto& child : object.Children()) {
        n += CountBelow(*child);
    }
    return n;
}

} // namespace

SceneObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // A path names a root first, then children below it.
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& root : mRoots) {
            if (root->Name() == rootName && (includeInactive || root->ActiveInHierarchy())) {
                // Only the root name is split off here. With a leading "/" that name is empty and
                // matches only a root without a name.
                SceneObject* found = root->FindChild(nameOrPath.substr(slash + 1));
                // Checked again because an active root can have inactive objects below it.
                if (found != nullptr && (includeInactive || found->ActiveInHierarchy())) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (const auto& root : mRoots) {
        if (!includeInactive && !root->ActiveInHierarchy()) {
            continue;
        }
        if (root->Name() == nameOrPath) {
            return root.get();
        }
        if (SceneObject* found = FindBelow(*root, nameOrPath, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (const auto& root : mRoots) {
        n += CountBelow(*root);
    }
    return n;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* object) {
    auto it = std::find_if(mRoots.begin(), mRoots.end(), [&](const auto& r) { return r.get() == object; });
    if (it == mRoots.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the object; the other roots keep
    // their order.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    mRoots.erase(it);
    return owned;
}

} // namespace engine
