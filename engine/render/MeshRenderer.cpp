#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/Materials.h"

#include <array>

namespace engine {

bool MeshRenderer::IsBuiltinMesh(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kMeshes = {"cube",    "sphere", "cylinder",
                                                                "capsule", "quad",   "plane"};
    for (std::string_view mesh : kMeshes) {
        if (mesh == name) {
            return true;
        }
    }
    return false;
}

bool MeshRenderer::SetMesh(std::string_view name) {
    if (!IsBuiltinMesh(name)) {
        Log::Warning("unknown mesh \"" + std::string(name) + "\"; keeping \"" + mMesh + "\"");
        return false;
    }
    mMesh = name;
    return true;
}

void MeshRenderer::SetMaterial(std::shared_ptr<const Material> material) {
    mMaterial = std::move(material);
}

bool MeshRenderer::SetMaterial(std::string_view resourceName) {
    if (!mAwake) {
        mPendingMaterial = resourceName;
        return true;
    }
    std::shared_ptr<const Material> material = GetEngine().Service<Materials>().Load(resourceName);
    if (!material) {
        Log::Warning("renderer on \"" + Object().Name() + "\" keeps its material: \"" +
                     std::string(resourceName) + "\" could not be loaded");
        return false;
    }
    mMaterial = std::move(material);
    return true;
}

void MeshRenderer::Awake() {
    mAwake = true;
    if (!mPendingMaterial.empty()) {
        std::string name = std::move(mPendingMaterial);
        mPendingMaterial.clear();
        SetMaterial(std::string_view(name));
    }
}

} // namespace engine
