#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The box around a mesh's positions, in the mesh's own units.
struct MeshBounds {
    Vector3 min;
    Vector3 max;

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
};

/// A triangle mesh in the engine's frame (y up, left-handed): one normal and one texture coordinate per
/// position, triangles as triples of position indices. A triangle's front is the side from which its
/// corners run clockwise, and its normal points out of the front. Meshes are shared and never change once
/// loaded.
struct MeshData {
    /// The built-in name ("cube") or resource name ("mesh/shelf") it was made from.
    std::string name;
    std::vector<Vector3> positions;
    /// Unit vectors, one per position.
    std::vector<Vector3> normals;
    /// Texture coordinates, one per position: (0, 0) the picture's bottom left, (1, 1) its top right.
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    MeshBounds bounds;

    size_t TriangleCount() const { return indices.size() / 3; }
    /// Null when the mesh is whole (at least one triangle, every index inside the positions, one normal
    /// and one uv per position), else what is wrong.
    const char* Check() const;
    /// Sets the bounds to the box around the positions (all zero for none).
    void ComputeBounds();
    /// Sets each normal to the area-weighted mean of the fronts of the triangles that use its position.
    void ComputeNormals();
};

} // namespace engine
