#pragma once

#include "engine/mesh/MeshData.h"

#include <memory>
#include <string_view>

namespace engine {

/// The built-in meshes, made in code: "cube" (1 unit on each side), "sphere" (radius 0.5), "cylinder"
/// and "capsule" (radius 0.5, 2 units tall along y), "quad" (1 x 1 in the xy plane, facing -z, towards a
/// camera with no rotation) and "plane" (10 x 10 in the xz plane, facing +y). Each is centred on its
/// origin, so it matches the collider of the same shape at its default size.
class MeshPrimitives {
public:
    /// True for the names of the built-in meshes.
    static bool IsBuiltin(std::string_view name);
    /// A new mesh of this built-in name, or nullptr for another name.
    static std::shared_ptr<const MeshData> Create(std::string_view name);
};

} // namespace engine
