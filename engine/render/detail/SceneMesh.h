#pragma once

#include "engine/mesh/MeshData.h"

#include <epoxy/gl.h>

namespace engine {

/// One mesh of the 3D pass on the GPU: interleaved position, normal and texture coordinate
/// (attributes 0, 1, 2) in a vertex array with its index buffer. Needs a current GL context for its whole
/// life.
class SceneMesh {
public:
    SceneMesh() = default;
    ~SceneMesh();
    SceneMesh(const SceneMesh&) = delete;
    SceneMesh& operator=(const SceneMesh&) = delete;

    /// Uploads the mesh; false, leaving nothing made, for a mesh that is not whole (MeshData::Check).
    bool Upload(const MeshData& mesh);
    /// Draws its triangles with the bound program.
    void Draw() const;

private:
    GLuint mVertexArray = 0;
    GLuint mVertices = 0;
    GLuint mIndices = 0;
    GLsizei mIndexCount = 0;
};

} // namespace engine
