/*
 * Keeps a renderer's mesh and material and enters it in the RenderWorld while it is enabled. Until
 * Awake the name setters only store names; Awake then loads them through the Meshes and Materials
 * services, and later calls load at once. A failed load leaves the previous mesh or material in
 * place.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Meshes.h"
#include "engine/render/Materials.h"
#include "engine/render/RenderWorld.h"

namespace engine {

bool MeshRenderer::SetMesh(std::string_view name) {
    if (!Meshes::IsMeshName(name)) {
        Log::Warning("unknown mesh \"" + std::string(name) + "\"; keeping \"" + mMesh + "\"");
        return false;
    }
    // True here means the name has a valid form; whether the mesh loads is found out in Awake.
    if (!mAwake) {
        mMesh = name;
        return true;
    }
    std::shared_ptr<const MeshData> mesh = GetEngine().Service<Meshes>().Load(name);
    if (!mesh) {
        Log::Warning("renderer on \"" + Object().Name() + "\" keeps its mesh \"" + mMesh + "\": \"" +
                     std::string(name) + "\" could not be loaded");
        return false;
    }
    // Name and data change together, and only after the load succeeded, so they keep describing
    // the same mesh.
    mMesh = name;
    mMeshData = std::move(mesh);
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
    // Set first, because SetMesh and SetMaterial below would otherwise just store the names again.
    mAwake = true;
    const std::string requested = mMesh;
    // The cube is loaded before the requested mesh so that a failed request still leaves something
    // to draw.
    mMesh = "cube";
    mMeshData = GetEngine().Service<Meshes>().Load(mMesh);
    if (requested != mMesh) {
        SetMesh(requested);
    }
    if (!mPendingMaterial.empty()) {
        std::string name = std::move(mPendingMaterial);
        mPendingMaterial.clear();
        SetMaterial(std::string_view(name));
    }
}

void MeshRenderer::OnEnable() {
    GetEngine().Service<RenderWorld>().Join(*this);
}

void MeshRenderer::OnDisable() {
    // The world is looked up as a pointer and may be absent, in which case there is nothing to
    // leave.
    if (RenderWorld* world = GetEngine().FindService<RenderWorld>()) {
        world->Leave(*this);
    }
}

} // namespace engine
