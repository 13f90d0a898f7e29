/*
 * Turns a vertex list, with or without triangle indices, into a Bullet collision shape. SetMesh
 * checks and stores the lists; SetMeshResource fills them from a named mesh, a load that waits for
 * Awake. A refused mesh leaves the stored one alone. After a change ShapeChanged is called, and
 * CreateShape builds the next shape from the stored lists at the scale it is given.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/Meshes.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/CollisionShape.h"

#include <btBulletCollisionCommon.h>

#include <cassert>

namespace engine {
namespace {

/// A triangle-mesh shape that owns the mesh it reads (Bullet's shape only points at it).
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is constructed first, so it gets the pointer before the move, and it builds its
    // tree at once: the triangles must already be in the mesh.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mMesh(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mMesh;
};

} // namespace

// Empty indices pass for any vertex count, so a mesh can be vertices alone. With 4 vertices, 0 1 3
// passes, 0 1 is no whole triple and 0 1 4 is out of range.
const char* MeshCollider::CheckIndices(const std::vector<int>& indices, size_t vertexCount) {
    if (indices.size() % 3 != 0) {
        return "the index count is not a multiple of 3";
    }
    for (int index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertexCount) {
            return "an index is outside the vertex list";
        }
    }
    return nullptr;
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (const char* problem = CheckIndices(indices, vertices.size())) {
        Log::Error(std::string("MeshCollider: ") + problem + "; the mesh is left as it was");
        return false;
    }
    mVertices = std::move(vertices);
    mIndices = std::move(indices);
    mMeshResource.clear();
    ShapeChanged();
    return true;
}

bool MeshCollider::SetMeshResource(std::string_view name) {
    if (!mAwake) {
        mMeshResource = name;
        return true;
    }
    std::shared_ptr<const MeshData> mesh = GetEngine().Service<Meshes>().Load(name);
    if (!mesh) {
        Log::Error("MeshCollider on \"" + Object().Name() + "\": mesh \"" + std::string(name) +
                   "\" could not be loaded; the mesh is left as it was");
        return false;
    }
    std::vector<int> indices(mesh->indices.begin(), mesh->indices.end());
    if (!SetMesh(mesh->positions, std::move(indices))) {
        return false;
    }
    // Stored last, because SetMesh clears the name.
    mMeshResource = name;
    return true;
}

void MeshCollider::Awake() {
    mAwake = true;
    if (!mMeshResource.empty()) {
        // Passes a copy because SetMesh clears mMeshResource: a view of that string would have
        // lost the name by the time it is stored again.
        SetMeshResource(std::string(mMeshResource));
    }
}

void MeshCollider::SetConvex(bool convex) {
    if (convex != mConvex) {
        mConvex = convex;
        ShapeChanged();
    }
}

std::unique_ptr<CollisionShape> MeshCollider::CreateShape(const Vector3& scale, bool dynamic) {
    // Without indices even a non-convex mesh becomes a hull, and without the warning below.
    const bool triangles = !mConvex && !mIndices.empty();
    if (mVertices.empty()) {
        // Nothing to collide with; an empty concave shape costs nothing and touches nothing.
        return std::make_unique<CollisionShape>(std::make_unique<btEmptyShape>());
    }
    if (!triangles || dynamic) {
        if (triangles) {
            Log::Warning(
                "MeshCollider on \"" + Object().Name() +
                "\": a dynamic body cannot use a concave mesh; it collides as the mesh's convex hull");
        }
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : mVertices) {
            hull->addPoint(ToBullet(Vector3::Scale(v, scale)), false);
        }
        // The points were added without updating the bounds, so this does it once for all of them.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return std::make_unique<CollisionShape>(std::move(hull));
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    mesh->preallocateVertices(static_cast<int>(mIndices.size()));
    // SetMesh let in only whole, valid triples, so the indices are used unchecked. Corners are not
    // merged: 12 triangles take 36 vertices, the number reserved above.
    for (size_t i = 0; i + 2 < mIndices.size(); i += 3) {
        mesh->addTriangle(ToBullet(Vector3::Scale(mVertices[mIndices[i]], scale)),
                          ToBullet(Vector3::Scale(mVertices[mIndices[i + 1]], scale)),
                          ToBullet(Vector3::Scale(mVertices[mIndices[i + 2]], scale)), false);
    }
    return std::make_unique<CollisionShape>(std::make_unique<OwnedMeshShape>(std::move(mesh)));
}

} // namespace engine
