#pragma once

#include "engine/core/Component.h"
#include "engine/mesh/MeshData.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Draws a mesh with a material. The mesh is a built-in one ("cube", "sphere", "cylinder", "capsule",
/// "quad", "plane") or a mesh resource ("mesh/shelf"), shared through the Meshes cache; the material is
/// swapped whole, by resource name or as a shared object. A renderer without a material is drawn plain
/// white. Before the renderer has woken (scene data) names are kept and loaded then.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    /// Name of the mesh in use ("cube" until another is set).
    const std::string& Mesh() const { return mMesh; }
    /// The mesh in use; nullptr before the renderer has woken.
    const std::shared_ptr<const MeshData>& GetMesh() const { return mMeshData; }
    /// Switches to the mesh of this name. False (and a log line) for a name no mesh can have, or once
    /// awake for a mesh that cannot be loaded; the old mesh stays.
    bool SetMesh(std::string_view name);

    /// The material in use (nullptr: none).
    const std::shared_ptr<const Material>& GetMaterial() const { return mMaterial; }
    void SetMaterial(std::shared_ptr<const Material> material);
    /// Switches to the engine's material of this resource name ("material/turntable_yellow"). False
    /// (logged) when it cannot be loaded; the old material stays.
    bool SetMaterial(std::string_view resourceName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Whether the mesh casts the key light's shadow (true unless set otherwise); a backdrop that stands
    /// between the light and a scene's main stage would otherwise darken it.
    bool CastShadows() const { return mCastShadows; }
    void SetCastShadows(bool cast) { mCastShadows = cast; }

private:
    std::string mMesh = "cube";
    bool mCastShadows = true;
    std::shared_ptr<const MeshData> mMeshData;
    std::shared_ptr<const Material> mMaterial;
    std::string mPendingMaterial;
    bool mAwake = false;
};

} // namespace engine
