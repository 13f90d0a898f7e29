/*
 * Turns OBJ text into one indexed mesh. tinyobj parses the text, then each face has its indices
 * checked, is split into triangles and has its corners merged into shared vertices. Normals and
 * bounds are filled in once all faces are read, and a final Check guards the result. Any failure
 * on the way drops the whole mesh, so a caller gets a complete mesh or nullptr.
 */
#include "engine/mesh/ObjMeshLoader.h"

#include "engine/base/Log.h"

#include <tiny_obj_loader.h>

#include <map>
#include <tuple>

namespace engine {
namespace {

// The library marks an absent normal or texture coordinate with -1, so only those two may pass
// with it; a position is required.
bool InRange(int index, size_t count, bool optional) {
    return (optional && index == -1) || (index >= 0 && static_cast<size_t>(index) < count);
}

} // namespace

std::shared_ptr<const MeshData> ObjMeshLoader::Parse(const std::string& text, const std::string& name,
                                                     const std::string& file) {
    // Logs and yields the null result in one step, so each error path is a single return.
    const auto fail = [&](const std::string& why) {
        Log::Error("mesh \"" + name + "\" (" + file + ") cannot be used: " + why);
        return std::shared_ptr<const MeshData>();
    };
    // The library's own triangulation reads corners before anything checks them; faces are split here,
    // after every index has been checked.
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(text, "", config)) {
        std::string error = reader.Error();
        // Trailing line ends are cut so that the message stays on one log line.
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) {
            error.pop_back();
        }
        return fail(error.empty() ? "it is not an OBJ file" : error);
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    // The library stores flat floats: 24 values in vertices are 8 positions.
    const size_t positionCount = attrib.vertices.size() / 3;
    const size_t normalCount = attrib.normals.size() / 3;
    const size_t uvCount = attrib.texcoords.size() / 2;

    auto mesh = std::make_shared<MeshData>();
    mesh->name = name;
    bool allNormals = true;
    // OBJ indexes positions, normals and texture coordinates separately; each distinct triple is a vertex.
    std::map<std::tuple<int, int, int>, uint32_t> vertices;
    // Returns the index of the corner's vertex, adding it on first use. The corner must have
    // passed InRange, as nothing is checked here. A cube with 8 positions and one normal per side
    // gets 24 vertices, since each position meets three normals.
    const auto vertex = [&](const tinyobj::index_t& corner) {
        const auto key = std::make_tuple(corner.vertex_index, corner.normal_index, corner.texcoord_index);
        if (auto it = vertices.find(key); it != vertices.end()) {
            return it->second;
        }
        const size_t p = static_cast<size_t>(corner.vertex_index) * 3;
        mesh->positions.push_back({attrib.vertices[p], attrib.vertices[p + 1], attrib.vertices[p + 2]});
        if (corner.normal_index >= 0) {
            const size_t n = static_cast<size_t>(corner.normal_index) * 3;
            mesh->normals.push_back(
                Vector3{attrib.normals[n], attrib.normals[n + 1], attrib.normals[n + 2]}.Normalized());
        } else {
            // The placeholder keeps normals as long as positions until ComputeNormals replaces it.
            mesh->normals.push_back(Vector3::Zero());
            allNormals = false;
        }
        if (corner.texcoord_index >= 0) {
            const size_t t = static_cast<size_t>(corner.texcoord_index) * 2;
            mesh->uvs.push_back({attrib.texcoords[t], attrib.texcoords[t + 1]});
        } else {
            mesh->uvs.push_back({0.0f, 0.0f});
        }
        const auto index = static_cast<uint32_t>(mesh->positions.size() - 1);
        vertices.emplace(key, index);
        return index;
    };

    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        const std::vector<tinyobj::index_t>& corners = shape.mesh.indices;
        size_t first = 0;
        for (const unsigned char count : shape.mesh.num_face_vertices) {
            // Keeps the reads of corners[k] below inside the list.
            if (first + count > corners.size()) {
                return fail("a face runs past the end of the corner list");
            }
            for (size_t k = first; k < first + count; ++k) {
                const tinyobj::index_t& c = corners[k];
                if (!InRange(c.vertex_index, positionCount, false) ||
                    !InRange(c.normal_index, normalCount, true) ||
                    !InRange(c.texcoord_index, uvCount, true)) {
                    return fail("a face uses a vertex, normal or texture coordinate that does not exist");
                }
            }
            // A four-cornered face starting at 0 gives (0, 1, 2) and (0, 2, 3); a face with fewer
            // than three corners gives nothing.
            for (size_t k = first + 1; k + 1 < first + count; ++k) {
                const uint32_t a = vertex(corners[first]);
                const uint32_t b = vertex(corners[k]);
                const uint32_t c = vertex(corners[k + 1]);
                mesh->indices.insert(mesh->indices.end(), {a, b, c});
            }
            first += count;
        }
    }
    if (mesh->indices.empty()) {
        return fail("it has no faces");
    }
    // One corner without a normal is enough to recompute them all, including those the file did
    // supply.
    if (!allNormals) {
        mesh->ComputeNormals();
    }
    mesh->ComputeBounds();
    if (const char* problem = mesh->Check()) {
        return fail(problem);
    }
    return mesh;
}

} // namespace engine
