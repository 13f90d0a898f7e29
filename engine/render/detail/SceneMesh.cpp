/*
 * Packs a mesh's separate positions, normals and texture coordinates into one interleaved vertex
 * buffer and draws it by index. Upload records the layout and both buffers in a vertex array, so
 * Draw needs only that array and the index count.
 */
#include "engine/render/detail/SceneMesh.h"

#include <vector>

namespace engine {
namespace {
// Position 3, normal 3, texture coordinate 2: a stride of 32 bytes, with normals at byte 12 and
// coordinates at 24. The packing loop and the attribute pointers in Upload must agree with it.
constexpr int kFloatsPerVertex = 8;
}

SceneMesh::~SceneMesh() {
    if (mVertexArray != 0) {
        glDeleteVertexArrays(1, &mVertexArray);
        glDeleteBuffers(1, &mVertices);
        glDeleteBuffers(1, &mIndices);
    }
}

bool SceneMesh::Upload(const MeshData& mesh) {
    // An object takes one mesh in its life, so a second Upload is refused once the first has
    // succeeded.
    if (mesh.Check() != nullptr || mVertexArray != 0) {
        return false;
    }
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * kFloatsPerVertex);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3& p = mesh.positions[i];
        const Vector3& n = mesh.normals[i];
        const Vector2& uv = mesh.uvs[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    glGenBuffers(1, &mVertices);
    glBindBuffer(GL_ARRAY_BUFFER, mVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &mIndices);
    // The vertex array remembers this binding, so it has to be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    mIndexCount = static_cast<GLsizei>(mesh.indices.size());
    return true;
}

void SceneMesh::Draw() const {
    glBindVertexArray(mVertexArray);
    glDrawElements(GL_TRIANGLES, mIndexCount, GL_UNSIGNED_INT, nullptr);
}

} // namespace engine
