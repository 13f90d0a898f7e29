// Scene and prefab files are read from the assets folder. A document with "objects" is built as a scene,
// anything else as one prefab's object; the prefabs it names come from the shipped assets.
#include "engine/all/EngineTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "game/GameTypes.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {
engine::Engine* sEngine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    sEngine = new engine::Engine(engine::EngineOptions{
        "", VELMOOR_SOURCE_ASSETS, 1, {engine::RegisterEngineTypes, RegisterGameTypes}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) {
        return 0;
    }
    std::string error;
    if (doc.is_object() && doc.contains("objects")) {
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        sEngine->Loader().BuildScene(doc, "fuzz.json", roots, error);
    } else {
        sEngine->Loader().BuildObject(doc, "fuzz.json", "", error);
    }
    return 0;
}
