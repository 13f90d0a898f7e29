#pragma once

#include "engine/physics/Collider.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A collider made from a vertex list: its convex hull, or the triangle mesh itself. Dynamic bodies cannot
/// collide as a concave mesh in Bullet; a non-convex mesh on a dynamic body collides as its hull (with a
/// log line). The object's world scale applies per axis.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    /// Vertices in the object's local units (shifted by the collider's centre).
    const std::vector<Vector3>& Vertices() const { return mVertices; }
    /// Triangles as triples of vertex indices.
    const std::vector<int>& Indices() const { return mIndices; }
    /// Replaces the mesh. False (and a log line, the mesh unchanged) when the indices are not whole triples
    /// of valid vertex positions.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    /// Takes the mesh from the engine's mesh of this name ("mesh/shelf", or a built-in one), so that a
    /// part collides as it is drawn. Before the collider has woken (scene data) the name is kept and
    /// loaded then. False (logged) when the mesh cannot be loaded; the mesh is left as it was.
    bool SetMeshResource(std::string_view name);
    /// The mesh name given to SetMeshResource, "" when the mesh was set from vertices.
    const std::string& MeshResource() const { return mMeshResource; }
    /// Collide as the hull of the vertices (indices not needed) instead of the triangles.
    bool Convex() const { return mConvex; }
    void SetConvex(bool convex);

    /// Null when the indices fit `vertexCount` vertices as whole triangles, else what is wrong.
    static const char* CheckIndices(const std::vector<int>& indices, size_t vertexCount);

    void Awake() override;

protected:
    std::unique_ptr<CollisionShape> CreateShape(const Vector3& scale, bool dynamic) override;

private:
    std::vector<Vector3> mVertices;
    std::vector<int> mIndices;
    std::string mMeshResource;
    bool mConvex = false;
    bool mAwake = false;
};

} // namespace engine
