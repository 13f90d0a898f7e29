/*
 * Resolves object references by path and keeps them pointing inside a copied subtree. A path is
 * walked through child names, and Bind turns the object found into a target through the virtual
 * Pick. While a CloneRemap is open on the thread, references add themselves to it as they are
 * constructed, and Apply then swaps each target that has a recorded copy. Map calls therefore have
 * to come before Apply.
 */
#include "engine/core/ObjectRef.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {

// Innermost open scope of this thread, with the outer ones linked through mOuter; nullptr means
// new references are not noted.
thread_local CloneRemap* sOpenRemap = nullptr;

/// Walks `path` down from `from`; ".." climbs, "" and "." stay.
SceneObject* Walk(const SceneObject* current, std::string_view path) {
    // Climbing above a root makes `current` null, which ends the walk just as a missing child
    // does.
    while (current != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            current = current->Parent();
            continue;
        }
        const SceneObject* next = nullptr;
        // The first child of the name is taken for good: a later sibling with the same name is not
        // tried if the rest of the path fails.
        for (const auto& child : current->Children()) {
            if (child->Name() == part) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

} // namespace

SceneObject* FindRelative(const SceneObject& from, std::string_view path) {
    if (!path.starts_with('/')) {
        return Walk(&from, path);
    }
    const SceneObject* top = &from;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    return top->GetScene() != nullptr ? FindFromRoots(top->GetScene()->Roots(), path) : nullptr;
}

SceneObject* FindFromRoots(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path) {
    while (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Root names may repeat, so a root whose subtree lacks `rest` does not end the search.
    // "/Canvas/hud" tries "hud" below each root called "Canvas".
    for (const auto& root : roots) {
        if (root->Name() == rootName) {
            if (SceneObject* found = Walk(root.get(), rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

// ---- ObjectRefBase ------------------------------------------------------------------------------------

ObjectRefBase::ObjectRefBase() {
    CloneRemap::Note(this);
}

ObjectRefBase::ObjectRefBase(const ObjectRefBase& other) : mPath(other.mPath), mTarget(other.mTarget) {
    CloneRemap::Note(this);
}

// Does not call Note: if a scope was open when this reference was constructed, its constructor has
// noted it already.
ObjectRefBase& ObjectRefBase::operator=(const ObjectRefBase& other) {
    mPath = other.mPath;
    mTarget = other.mTarget;
    return *this;
}

ObjectRefBase::~ObjectRefBase() {
    CloneRemap::Forget(this);
}

bool ObjectRefBase::Bind(SceneObject* object) const {
    // A failed Pick drops the old target but leaves mPath, so ObjectRef::Get can try the path
    // again.
    mTarget = object != nullptr ? Pick(*object) : nullptr;
    return mTarget.Get() != nullptr;
}

// ---- CloneRemap ---------------------------------------------------------------------------------------

CloneRemap::CloneRemap() : mOuter(sOpenRemap) {
    sOpenRemap = this;
}

CloneRemap::~CloneRemap() {
    sOpenRemap = mOuter;
}

void CloneRemap::Apply() {
    for (ObjectRefBase* ref : mRefs) {
        if (Tracked* target = ref->mTarget.Get()) {
            // Targets outside the copied subtree have no entry here and stay as they are.
            if (auto it = mCopies.find(target); it != mCopies.end()) {
                ref->mTarget = it->second;
            }
        }
    }
    mRefs.clear();
}

void CloneRemap::Note(ObjectRefBase* ref) {
    if (sOpenRemap != nullptr) {
        sOpenRemap->mRefs.push_back(ref);
    }
}

void CloneRemap::Forget(const ObjectRefBase* ref) {
    // Temporaries made by a copy constructor die before Apply; only references still alive are remapped.
    for (CloneRemap* open = sOpenRemap; open != nullptr; open = open->mOuter) {
        // Outer scopes are cleaned too, because the reference may have been noted before an inner
        // scope opened; a leftover pointer would dangle in Apply.
        std::erase(open->mRefs, ref);
    }
}

} // namespace engine
