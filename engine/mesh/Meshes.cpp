/*
 * Supplies the mesh cache with its loader, which makes built-in meshes in code and reads other
 * names as OBJ files from the resources.
 */
#include "engine/mesh/Meshes.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/mesh/ObjMeshLoader.h"

namespace engine {

// The loader keeps a reference to the engine's Resources, so those must outlive this cache.
Meshes::Meshes(Engine& engine)
    : ResourceCache<MeshData>([&resources = engine.GetResources()](const std::string& name) {
          if (MeshPrimitives::IsBuiltin(name)) {
              return MeshPrimitives::Create(name);
          }
          // A malformed name never becomes a path; it ends in the same "not found" line, without a
          // file.
          std::optional<std::string> file =
              IsMeshName(name) ? resources.FullPath(name + ".obj") : std::nullopt;
          std::optional<std::string> text = file ? Resources::ReadFile(*file) : std::nullopt;
          if (!text) {
              Log::Error("mesh \"" + name + "\" not found" + (file ? " (" + *file + ")" : ""));
              return std::shared_ptr<const MeshData>();
          }
          return ObjMeshLoader::Parse(*text, name, *file);
      }) {}

bool Meshes::IsMeshName(std::string_view name) {
    // A bare word that is not built in is more likely a misspelt primitive than a file at the root.
    const size_t slash = name.find('/');
    // "mesh/shelf" passes; "/shelf" and "mesh/" do not, as the first slash needs text on both
    // sides.
    return MeshPrimitives::IsBuiltin(name) ||
           (slash != std::string_view::npos && slash > 0 && slash + 1 < name.size());
}

} // namespace engine
