#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Draws a mesh with a material. The mesh is one of the built-in primitives ("cube", "sphere", "cylinder",
/// "capsule", "quad", "plane"); the material is swapped whole, by resource name or as a shared object.
/// A renderer without a material is drawn plain white.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    /// True for the names of the built-in meshes.
    static bool IsBuiltinMesh(std::string_view name);

    const std::string& Mesh() const { return mMesh; }
    /// Switches to a built-in mesh; false (and a log line) for an unknown name, keeping the old mesh.
    bool SetMesh(std::string_view name);

    /// The material in use (nullptr: none).
    const std::shared_ptr<const Material>& GetMaterial() const { return mMaterial; }
    void SetMaterial(std::shared_ptr<const Material> material);
    /// Switches to the engine's material of this resource name ("material/turntable_yellow"). Before the
    /// renderer has woken (scene data) the name is kept and loaded then. False (logged) when it cannot be
    /// loaded; the old material stays.
    bool SetMaterial(std::string_view resourceName);

    void Awake() override;

private:
    std::string mMesh = "cube";
    std::shared_ptr<const Material> mMaterial;
    std::string mPendingMaterial;
    bool mAwake = false;
};

} // namespace engine
