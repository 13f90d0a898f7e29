#pragma once

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

/// The object at a "/"-separated path of child names relative to `from` ("Viewport/Content"); ".."
/// climbs to the parent and an empty path is `from` itself. A path that starts with "/" names a root of
/// `from`'s scene first ("/Canvas/hud"). nullptr when a step does not exist.
SceneObject* FindRelative(const SceneObject& from, std::string_view path);
/// The object at "Root/child/..." below these roots (a leading "/" is skipped), or nullptr.
SceneObject* FindFromRoots(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path);

/// What ObjectRef<T> shares whatever its T: the path it was given and the target it points at. The scene
/// loader reads and resolves references through this part; copies made by SceneObject::CloneTree are
/// pointed at the copied targets through it.
class ObjectRefBase {
public:
    /// The path relative to the owning component's object ("" when the target was set directly).
    const std::string& Path() const { return mPath; }
    /// Points at the object (or its component) at `path`, relative to the owner; resolved on first use.
    void SetPath(std::string path) {
        mPath = std::move(path);
        mTarget.Reset();
    }
    /// True when a path or a live target is set.
    bool IsSet() const { return !mPath.empty() || mTarget.Get() != nullptr; }
    /// Points at what this reference wants on `object` (the object itself or its component of the type);
    /// false, leaving no target, when `object` is nullptr or has no such component.
    bool Bind(SceneObject* object) const;

protected:
    ObjectRefBase();
    ObjectRefBase(const ObjectRefBase& other);
    ObjectRefBase& operator=(const ObjectRefBase& other);
    ~ObjectRefBase();

    /// The target this reference takes from `object`, or nullptr when the object has none.
    virtual Tracked* Pick(SceneObject& object) const = 0;
    Tracked* Target() const { return mTarget.Get(); }
    void SetTarget(Tracked* target) {
        mTarget = target;
        mPath.clear();
    }

private:
    friend class CloneRemap;

    std::string mPath;
    mutable Handle<Tracked> mTarget;
};

/// A component's reference to another object (T = SceneObject) or to a component of type T elsewhere in
/// the tree (a scroll view's content, a ball's shadow). Any component may hold one as a field: scene and
/// prefab files give it as a path (ComponentFields::Ref), resolved once the whole file is built; code
/// may set the target directly. A copy made by Instantiate points at the copy's own object when the
/// target lies inside the copied subtree, and at the same target otherwise. Reads as null once the
/// target is destroyed; a path then resolves again on the next use.
template <class T> class ObjectRef : public ObjectRefBase {
public:
    ObjectRef() = default;
    ObjectRef(const ObjectRef&) = default;
    ObjectRef& operator=(const ObjectRef&) = default;
    ~ObjectRef() = default;

    /// Points at `target` (nullptr clears the reference).
    void Set(T* target) { SetTarget(target); }
    /// The target, resolving the path relative to `owner` when there is no live one; nullptr when none.
    T* Get(const SceneObject& owner) const {
        if (Tracked* target = Target()) {
            return static_cast<T*>(target);
        }
        if (Path().empty()) {
            return nullptr;
        }
        Bind(FindRelative(owner, Path()));
        return static_cast<T*>(Target());
    }

private:
    Tracked* Pick(SceneObject& object) const override {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return &object;
        } else {
            return object.GetComponent<T>();
        }
    }
};

/// Open while SceneObject::CloneTree copies a subtree: every object reference constructed meanwhile
/// (the copies inside the cloned components, whatever their type) is noted, and Apply points those whose
/// target was copied at the copy. This is what spares each component type remap code of its own. Main
/// thread only; scopes nest.
class CloneRemap {
public:
    CloneRemap();
    ~CloneRemap();
    CloneRemap(const CloneRemap&) = delete;
    CloneRemap& operator=(const CloneRemap&) = delete;

    /// Records that `copy` is the copy of `original` (an object or a component).
    void Map(const Tracked& original, Tracked& copy) { mCopies[&original] = &copy; }
    /// Points every reference noted since this scope opened at the copy of its target, where one exists.
    void Apply();

private:
    friend class ObjectRefBase;
    static void Note(ObjectRefBase* ref);
    static void Forget(const ObjectRefBase* ref);

    CloneRemap* mOuter;
    std::unordered_map<const Tracked*, Tracked*> mCopies;
    std::vector<ObjectRefBase*> mRefs;
};

} // namespace engine
