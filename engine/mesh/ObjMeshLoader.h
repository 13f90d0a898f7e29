#pragma once

#include "engine/mesh/MeshData.h"

#include <memory>
#include <string>

namespace engine {

/// Reads meshes from Wavefront OBJ text. The file is read as written: positions in the engine's frame,
/// triangle fronts clockwise like the engine's own meshes. Polygons are split into fans from their first
/// corner (so they must be convex); a file without a normal on every corner gets normals computed from
/// its faces, and missing texture coordinates read as (0, 0). Groups and materials are ignored: all faces
/// form one mesh.
class ObjMeshLoader {
public:
    /// The mesh of this OBJ text, named `name`; nullptr and an error line naming `file` when the text
    /// cannot be parsed, a face uses a vertex, normal or texture coordinate that does not exist, or there
    /// are no faces.
    static std::shared_ptr<const MeshData> Parse(const std::string& text, const std::string& name,
                                                 const std::string& file);
};

} // namespace engine
