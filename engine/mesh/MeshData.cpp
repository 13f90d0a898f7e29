/*
 * Derives a mesh's bounds and normals from its positions and indices and checks that its arrays
 * fit together; nothing here runs by itself, so code that changes positions must call the Compute
 * methods again.
 */
#include "engine/mesh/MeshData.h"

#include <algorithm>

namespace engine {

const char* MeshData::Check() const {
    if (indices.empty()) {
        return "it has no triangles";
    }
    if (indices.size() % 3 != 0) {
        return "the index count is not a multiple of 3";
    }
    // With no positions the first index already fails, as 0 >= 0.
    for (uint32_t index : indices) {
        if (index >= positions.size()) {
            return "a triangle uses a vertex that does not exist";
        }
    }
    if (normals.size() != positions.size() || uvs.size() != positions.size()) {
        return "normals or texture coordinates do not match the positions";
    }
    return nullptr;
}

void MeshData::ComputeBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starts from a real position, since starting from zero would pull the origin in: x from 2 to
    // 5 would become 0 to 5.
    bounds = {positions.front(), positions.front()};
    for (const Vector3& p : positions) {
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
    }
}

void MeshData::ComputeNormals() {
    normals.assign(positions.size(), Vector3::Zero());
    // i + 2 < size() skips an incomplete last triple and, unlike size() - 2, does not wrap round
    // on an empty list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i];
        const uint32_t b = indices[i + 1];
        const uint32_t c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            continue;
        }
        // Unnormalised, so that bigger triangles weigh more.
        const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals) {
        n = n.Normalized();
    }
}

} // namespace engine
