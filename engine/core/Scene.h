#pragma once

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A loaded scene: a name and its root objects, which it owns.
class Scene {
public:
    explicit Scene(std::string name) : mName(std::move(name)) {}

    const std::string& Name() const { return mName; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return mRoots; }
    /// The first object of this name (or "a/b" path from a root), searched depth first; inactive objects
    /// only when asked.
    SceneObject* Find(std::string_view nameOrPath, bool includeInactive) const;
    /// Number of objects in the scene, all depths.
    size_t ObjectCount() const;

private:
    friend class Engine;
    friend class SceneObject;

    std::unique_ptr<SceneObject> TakeRoot(SceneObject* object);

    std::string mName;
    std::vector<std::unique_ptr<SceneObject>> mRoots;
};

} // namespace engine
