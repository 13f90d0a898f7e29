#pragma once

#include "engine/core/Component.h"
#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The object at a "/"-separated path of child names relative to `from` ("Viewport/Content"); ".."
/// climbs to the parent and an empty path is `from` itself. nullptr when a step does not exist.
SceneObject* FindRelative(const SceneObject& from, std::string_view path);
/// The path from `from` down to `to` ("" when they are the same); nothing when `to` is not below `from`.
std::optional<std::string> PathBelow(const SceneObject& from, const SceneObject& to);

/// A widget's reference to a component elsewhere in the tree (a scroll view's content, a slider's fill).
/// Scene files give it as a path relative to the widget's object, resolved on first use; code may set the
/// target directly. Copies made for Instantiate point into the copy's own subtree when the target lies
/// below the copied widget, and at the same target otherwise.
template <class T> class ObjectRef {
public:
    ObjectRef() = default;

    /// Points at `target` (nullptr clears the reference).
    void Set(T* target) {
        mTarget = target;
        mPath.clear();
    }
    /// Points at the component T of the object at `path`, relative to the owner.
    void SetPath(std::string path) {
        mPath = std::move(path);
        mTarget.Reset();
    }
    const std::string& Path() const { return mPath; }
    bool IsSet() const { return !mPath.empty() || mTarget.Get() != nullptr; }

    /// The target, resolving the path relative to `owner` the first time; nullptr when there is none.
    T* Get(const SceneObject& owner) const {
        if (T* target = mTarget.Get()) {
            return target;
        }
        if (mPath.empty()) {
            return nullptr;
        }
        SceneObject* object = FindRelative(owner, mPath);
        T* found = object != nullptr ? object->GetComponent<T>() : nullptr;
        mTarget = found;
        return found;
    }

    /// The reference a copy of the widget on `owner` should hold.
    ObjectRef ForCopyOf(const SceneObject& owner) const {
        ObjectRef copy;
        if (T* target = mTarget.Get()) {
            if (auto path = PathBelow(owner, static_cast<const Component*>(target)->Object())) {
                copy.mPath = std::move(*path);
            } else {
                copy.mTarget = target;
            }
            return copy;
        }
        copy.mPath = mPath;
        return copy;
    }

private:
    std::string mPath;
    mutable Handle<T> mTarget;
};

} // namespace engine
