#include "engine/core/SceneLoader.h"

#include "engine/core/Component.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

bool ReadVector(const nlohmann::json& data, const char* key, Vector3& out, std::string& error) {
    auto it = data.find(key);
    if (it == data.end()) {
        return true;
    }
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        error = std::string("\"") + key + "\" must be [x, y, z]";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

} // namespace

std::optional<nlohmann::json> SceneLoader::ParseFile(const Resources& resources, std::string_view resourcePath,
                                                     std::string& error) {
    std::optional<std::string> full = resources.FullPath(resourcePath);
    std::optional<std::string> text = full ? Resources::ReadFile(*full) : std::nullopt;
    if (!text) {
        error = std::string(resourcePath) + ": file not found under " + resources.Root();
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string(resourcePath) + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

bool SceneLoader::BuildScene(const nlohmann::json& doc, const std::string& file,
                             std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": a scene file must be an object with an \"objects\" list";
        return false;
    }
    for (const auto& data : doc["objects"]) {
        std::unique_ptr<SceneObject> root = BuildObject(data, file, "", error);
        if (!root) {
            return false;
        }
        roots.push_back(std::move(root));
    }
    return true;
}

std::unique_ptr<SceneObject> SceneLoader::BuildObject(const nlohmann::json& data, const std::string& file,
                                                      const std::string& parentPath, std::string& error) {
    if (!data.is_object() || !data.contains("name") || !data["name"].is_string()) {
        error = file + ": object under \"" + parentPath + "\" has no \"name\" string";
        return nullptr;
    }
    const std::string name = data["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    auto fail = [&](const std::string& what) {
        error = file + ": object \"" + path + "\": " + what;
        return nullptr;
    };

    std::unique_ptr<SceneObject> object;
    if (auto it = data.find("prefab"); it != data.end()) {
        if (!it->is_string()) {
            return fail("\"prefab\" must be a prefab name");
        }
        const SceneObject* prefab = LoadPrefab(it->get<std::string>());
        if (prefab == nullptr) {
            return fail("prefab \"" + it->get<std::string>() + "\" cannot be loaded");
        }
        object = prefab->CloneTree();
        object->SetName(name);
    } else {
        object = std::make_unique<SceneObject>(name);
    }

    if (auto it = data.find("tag"); it != data.end()) {
        if (!it->is_string()) {
            return fail("\"tag\" must be a string");
        }
        object->SetTag(it->get<std::string>());
    }
    if (auto it = data.find("active"); it != data.end()) {
        if (!it->is_boolean()) {
            return fail("\"active\" must be true or false");
        }
        object->mActiveSelf = it->get<bool>();
        object->mActiveInHierarchy = object->mActiveSelf;
    }
    Transform& t = object->GetTransform();
    Vector3 position = t.LocalPosition();
    Vector3 euler;
    bool hasRotation = data.contains("rotation");
    Vector3 scale = t.LocalScale();
    std::string vectorError;
    if (!ReadVector(data, "position", position, vectorError) || !ReadVector(data, "rotation", euler, vectorError) ||
        !ReadVector(data, "scale", scale, vectorError)) {
        return fail(vectorError);
    }
    t.SetLocalPosition(position);
    if (hasRotation) {
        t.SetLocalEulerAngles(euler);
    }
    t.SetLocalScale(scale);

    if (auto it = data.find("components"); it != data.end()) {
        if (!it->is_array()) {
            return fail("\"components\" must be a list");
        }
        for (const auto& c : *it) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                return fail("a component has no \"type\" string");
            }
            const std::string type = c["type"].get<std::string>();
            const nlohmann::json fields = c.contains("fields") ? c["fields"] : nlohmann::json::object();
            if (!fields.is_object()) {
                return fail("component \"" + type + "\": \"fields\" must be an object");
            }
            std::vector<std::string> fieldErrors;
            std::unique_ptr<Component> component = mTypes.Create(type, fields, fieldErrors);
            if (!component) {
                return fail("unknown component type \"" + type + "\"");
            }
            if (!fieldErrors.empty()) {
                return fail("component \"" + type + "\": " + fieldErrors.front());
            }
            object->AddComponent(std::move(component));
        }
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!it->is_array()) {
            return fail("\"children\" must be a list");
        }
        for (const auto& childData : *it) {
            std::unique_ptr<SceneObject> child = BuildObject(childData, file, path, error);
            if (!child) {
                return nullptr;
            }
            object->AddDetachedChild(std::move(child));
        }
    }
    return object;
}

const SceneObject* SceneLoader::LoadPrefab(std::string_view name) {
    if (auto it = mPrefabs.find(name); it != mPrefabs.end()) {
        return it->second.get();
    }
    if (mLoadingPrefabs.count(name) != 0) {
        Log::Error("prefab \"" + std::string(name) + "\" contains itself");
        return nullptr;
    }
    const std::string file = "prefabs/" + std::string(name) + ".json";
    std::string error;
    std::optional<nlohmann::json> doc = ParseFile(mResources, file, error);
    if (!doc) {
        Log::Error(error);
        return nullptr;
    }
    mLoadingPrefabs.emplace(name);
    std::unique_ptr<SceneObject> prefab = BuildObject(*doc, file, "", error);
    mLoadingPrefabs.erase(mLoadingPrefabs.find(name));
    if (!prefab) {
        Log::Error(error);
        return nullptr;
    }
    const SceneObject* raw = prefab.get();
    mPrefabs.emplace(std::string(name), std::move(prefab));
    return raw;
}

} // namespace engine
