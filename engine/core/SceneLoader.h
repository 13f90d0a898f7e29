#pragma once

#include "engine/core/ComponentFields.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Resources;
class TypeRegistry;

/// Builds detached object trees from scene and prefab data files and keeps prefab templates.
///
/// A scene file ("scenes/NAME.json") is {"objects": [OBJECT, ...]}; a prefab file ("prefabs/NAME.json")
/// is one OBJECT. An OBJECT is {"name": ..., "tag": ..., "active": bool, "position": [x, y, z],
/// "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z], "prefab": NAME (start from a copy of that
/// prefab), "components": [{"type": NAME, "fields": {...}, "index": N}], "children": [OBJECT, ...]}; only
/// "name" is required. Errors name the file and the object path.
///
/// A prefab instance is the prefab's copy changed by the rest of its data. A component whose type the
/// prefab's object already has sets the fields of that component instead of adding a second one: the
/// first of that type, or with "index" the N-th (from 0) of that type. A child without a "prefab" of its
/// own whose name is one of the prefab's children changes that child in the same way. Other components
/// and children are added.
///
/// Reference fields (ComponentFields::Ref) are resolved once the whole file is built. A path that finds
/// nothing logs an error naming the file, object and field, and leaves the reference to resolve on use
/// (null until its target appears). In a prefab, a path that leaves the prefab ("/Root/x", or ".." above
/// its root) is left to each instance, resolved on first use.
class SceneLoader {
public:
    SceneLoader(const Resources& resources, const TypeRegistry& types);

    /// Reads and parses a data file by resource path; safe from any thread. Nothing, with `error` set,
    /// when the file is missing or is not JSON.
    static std::optional<nlohmann::json> ParseFile(const Resources& resources, std::string_view resourcePath,
                                                   std::string& error);
    /// Builds the root objects of a parsed scene document. False, with `error` set, on a fault.
    bool BuildScene(const nlohmann::json& doc, const std::string& file,
                    std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error);
    /// Builds one object tree from its data, its references resolved within the tree; nullptr, with
    /// `error` set, on a fault.
    std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& data, const std::string& file,
                                             const std::string& parentPath, std::string& error);
    /// The template of a prefab (loaded once, then cached, a failure too); nullptr, with a log line, on a
    /// fault. The loader keeps it alive until ClearPrefabs.
    const SceneObject* LoadPrefab(std::string_view name) { return mPrefabs.Load(name).get(); }
    /// Drops the cached templates (tests that rewrite prefab files).
    void ClearPrefabs() { mPrefabs.Clear(); }

private:
    /// A reference field read while building, with the component that holds it.
    struct PendingRef {
        FieldRef field;
        const Component* owner;
        std::string type;
    };

    std::unique_ptr<SceneObject> BuildTree(const nlohmann::json& data, const std::string& file,
                                           const std::string& parentPath, std::vector<PendingRef>& pending,
                                           std::string& error);
    /// Applies an OBJECT's data to `object`; `inherited` marks a prefab's copy, whose components and
    /// children the data changes instead of adding to.
    bool Apply(SceneObject& object, const nlohmann::json& data, const std::string& file,
               const std::string& path, bool inherited, std::vector<PendingRef>& pending, std::string& error);
    bool ApplyComponents(SceneObject& object, const nlohmann::json& list, bool inherited,
                         std::vector<PendingRef>& pending, std::string& what);
    /// Resolves the references read; `roots` are the scene's roots, or nullptr for a prefab.
    static void ResolveRefs(const std::vector<PendingRef>& pending, const std::string& file,
                            const std::vector<std::unique_ptr<SceneObject>>* roots);
    std::shared_ptr<const SceneObject> ReadPrefab(const std::string& name);

    const Resources& mResources;
    const TypeRegistry& mTypes;
    ResourceCache<SceneObject> mPrefabs;
    std::set<std::string, std::less<>> mLoadingPrefabs;
};

} // namespace engine
