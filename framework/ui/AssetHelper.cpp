/*
 * Turns a module name into a list of loaded assets. The request is posted to the engine; when it
 * runs, the module's JSON text is read, the prefabs it names are loaded and cloned, then its
 * pictures are loaded, and the callback receives the whole list at once. A bad entry costs only
 * itself, and an unreadable module gives an empty list, so the callback still runs.
 */
#include "framework/ui/AssetHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Textures.h"
#include "framework/core/TLogger.h"

#include <nlohmann/json.hpp>

namespace Corvane {

namespace {

// The names listed under `key`; anything that is not a list of strings is logged and skipped.
std::vector<std::string> NamesOf(const nlohmann::json& doc, const char* key, const std::string& module) {
    std::vector<std::string> names;
    const auto it = doc.find(key);
    // A missing list is normal, since a module may have only templates or only pictures, so it
    // gives an empty result without an error line.
    if (it == doc.end()) {
        return names;
    }
    if (!it->is_array()) {
        TLogger::Error("UI module " + module + ": \"" + key + "\" is not a list");
        return names;
    }
    for (const auto& entry : *it) {
        if (entry.is_string()) {
            names.push_back(entry.get<std::string>());
        } else {
            TLogger::Error("UI module " + module + ": an entry of \"" + key + "\" is not a name");
        }
    }
    return names;
}

std::vector<UIAsset> ReadModule(engine::Engine& engine, const std::string& module) {
    std::vector<UIAsset> assets;
    const auto text = engine.GetResources().LoadText(AssetHelper::kModuleRoot + module);
    if (!text) {
        TLogger::Error("UI module not found: " + module);
        return assets;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object, so the check below catches broken syntax as well as a top-level list.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        TLogger::Error("UI module " + module + " is not a JSON object");
        return assets;
    }
    for (const std::string& name : NamesOf(doc, "templates", module)) {
        const engine::SceneObject* prefab = engine.Loader().LoadPrefab(name);
        if (prefab == nullptr) {
            continue; // the loader has logged why
        }
        // A copy of its own, so that the module's templates do not depend on the loader's cache.
        std::shared_ptr<const engine::SceneObject> copy = prefab->CloneTree();
        // A template goes by its object's own name, which may differ from the name listed in the
        // module; a picture keeps its listed name.
        assets.push_back(UIAsset{copy->Name(), copy, nullptr});
    }
    for (const std::string& name : NamesOf(doc, "sprites", module)) {
        auto picture = engine.Service<engine::Textures>().Load(name);
        if (picture != nullptr) {
            assets.push_back(UIAsset{name, nullptr, std::move(picture)});
        }
    }
    return assets;
}

} // namespace

void AssetHelper::LoadUI(const std::string& pModuleName, LoadCallback pCallback) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // Without an engine nothing is posted, so the callback never runs and the caller gets no
    // answer.
    if (engine == nullptr) {
        TLogger::Error("AssetHelper.LoadUI without an engine: " + pModuleName);
        return;
    }
    // The name and callback are captured by value because the lambda runs after LoadUI has
    // returned.
    engine->Post([engine, pModuleName, callback = std::move(pCallback)] {
        std::vector<UIAsset> assets = ReadModule(*engine, pModuleName);
        if (callback) {
            callback(pModuleName, std::move(assets));
        }
    });
}

void AssetHelper::UnloadAsset(std::string_view pPicture) {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        engine->Service<engine::Textures>().Unload(pPicture);
    }
}

} // namespace Corvane
