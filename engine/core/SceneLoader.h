#pragma once

#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class TypeRegistry;

/// Builds detached object trees from scene and prefab data files and keeps prefab templates.
///
/// A scene file ("scenes/NAME.json") is {"objects": [OBJECT, ...]}; a prefab file ("prefabs/NAME.json")
/// is one OBJECT. An OBJECT is {"name": ..., "tag": ..., "active": bool, "position": [x, y, z],
/// "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z], "prefab": NAME (start from a copy of that
/// prefab), "components": [{"type": NAME, "fields": {...}}], "children": [OBJECT, ...]}; only "name" is
/// required. Errors name the file and the object path.
class SceneLoader {
public:
    SceneLoader(const Resources& resources, const TypeRegistry& types) : mResources(resources), mTypes(types) {}

    /// Reads and parses a data file by resource path; safe from any thread. Nothing, with `error` set,
    /// when the file is missing or is not JSON.
    static std::optional<nlohmann::json> ParseFile(const Resources& resources, std::string_view resourcePath,
                                                   std::string& error);
    /// Builds the root objects of a parsed scene document. False, with `error` set, on a fault.
    bool BuildScene(const nlohmann::json& doc, const std::string& file,
                    std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error);
    /// Builds one object tree from its data; nullptr, with `error` set, on a fault.
    std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& data, const std::string& file,
                                             const std::string& parentPath, std::string& error);
    /// The template of a prefab (loaded once, then cached); nullptr, with a log line, on a fault.
    const SceneObject* LoadPrefab(std::string_view name);
    /// Drops the cached templates (tests that rewrite prefab files).
    void ClearPrefabs() { mPrefabs.clear(); }

private:
    const Resources& mResources;
    const TypeRegistry& mTypes;
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> mPrefabs;
    std::set<std::string, std::less<>> mLoadingPrefabs;
};

} // namespace engine
