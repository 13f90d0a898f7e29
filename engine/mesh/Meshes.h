#pragma once

#include "engine/core/EngineService.h"
#include "engine/core/ResourceCache.h"
#include "engine/mesh/MeshData.h"

#include <string_view>

namespace engine {

class Engine;

/// The engine's meshes by name: the built-in ones ("cube", see MeshPrimitives) and mesh resources,
/// "mesh/shelf" being the OBJ file assets/mesh/shelf.obj (see ObjMeshLoader). Each name is made or read
/// once and shared; a name that cannot be loaded is logged once and reads as nullptr from then on. Main
/// thread only.
class Meshes : public EngineService, public ResourceCache<MeshData> {
public:
    explicit Meshes(Engine& engine);

    /// True for a name a mesh can have: a built-in name, or a resource path inside a folder of the
    /// resources ("mesh/shelf"). Says nothing about whether the file exists; safe from any thread.
    static bool IsMeshName(std::string_view name);
};

} // namespace engine
