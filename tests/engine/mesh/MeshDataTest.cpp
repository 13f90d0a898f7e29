#include "engine/mesh/MeshPrimitives.h"
#include "engine/mesh/ObjMeshLoader.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A wedge: a right triangle in the xy plane pushed 2 units along z, two triangles and three quads. The
/// last vertex is used by no face.
constexpr const char* kWedge = R"(# wedge
o wedge
v 0 0 0
v 1 0 0
v 0 1 0
v 0 0 2
v 1 0 2
v 0 1 2
v 9 9 9
vt 0 0
vt 1 0
vt 0 1
f 1 3 2
f 4 5 6
f 1/1 2/2 5/2 4/1
f 1 4 6 3
f 2 3 6 5
)";

/// The volume enclosed by a closed mesh, positive when every triangle faces outwards.
float SignedVolume(const MeshData& mesh) {
    float volume = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3& a = mesh.positions[mesh.indices[i]];
        const Vector3& b = mesh.positions[mesh.indices[i + 1]];
        const Vector3& c = mesh.positions[mesh.indices[i + 2]];
        volume += Vector3::Dot(a, Vector3::Cross(b - a, c - a)) / 6.0f;
    }
    return volume;
}

/// True when every triangle's front agrees with the normals of its corners.
bool FrontsMatchNormals(const MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vector3 face =
            Vector3::Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        for (uint32_t corner : {a, b, c}) {
            if (Vector3::Dot(face, mesh.normals[corner]) <= 0.0f) {
                return false;
            }
        }
    }
    return true;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST(ObjMeshLoaderTest, ReadsFacesAsTrianglesWithBoundsNormalsAndUvs) {
    testsupport::LogCapture log;
    std::shared_ptr<const MeshData> mesh = ObjMeshLoader::Parse(kWedge, "mesh/wedge", "wedge.obj");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(mesh->name, "mesh/wedge");
    EXPECT_EQ(mesh->TriangleCount(), 8u) << "two triangles and three quads split in two";
    EXPECT_EQ(mesh->Check(), nullptr);
    ExpectNear(mesh->bounds.min, {0, 0, 0});
    // The vertex no face uses is not part of the mesh.
    ExpectNear(mesh->bounds.max, {1, 1, 2});
    for (const Vector3& n : mesh->normals) {
        EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
    }
    // Corners with their own texture coordinates are vertices of their own.
    EXPECT_GT(mesh->positions.size(), 6u);
    EXPECT_NEAR(std::fabs(SignedVolume(*mesh)), 1.0f, 1e-4f) << "a closed wedge of volume 1";
}

TEST(ObjMeshLoaderTest, BadFilesFailWithALineNamingTheFile) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not a mesh", "this is not a mesh\n\x01\x02"},
        {"no faces", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"},
        {"empty", ""},
        {"index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n"},
        {"relative index before the start", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -5\n"},
        {"index 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n"},
        {"missing normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n"},
        {"missing texture coordinate", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/3 3/1\n"},
        {"polygon past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 4 3 9\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        testsupport::LogCapture log;
        EXPECT_EQ(ObjMeshLoader::Parse(text, "mesh/bad", "/assets/mesh/bad.obj"), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("/assets/mesh/bad.obj"), std::string::npos) << log.Errors()[0];
    }
}

TEST(MeshPrimitivesTest, BuiltInMeshesAreWholeFaceOutwardsAndMatchTheirColliders) {
    struct Case {
        const char* name;
        Vector3 size;
        float volume; // 0 for the open ones
    };
    const float pi = 3.14159265f;
    const std::vector<Case> cases = {
        {"cube", {1, 1, 1}, 1.0f},
        {"sphere", {1, 1, 1}, 4.0f / 3.0f * pi * 0.125f},
        {"cylinder", {1, 2, 1}, pi * 0.25f * 2.0f},
        {"capsule", {1, 2, 1}, pi * 0.25f + 4.0f / 3.0f * pi * 0.125f},
        {"quad", {1, 1, 0}, 0.0f},
        {"plane", {10, 0, 10}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MeshPrimitives::IsBuiltin(c.name));
        std::shared_ptr<const MeshData> mesh = MeshPrimitives::Create(c.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, c.name);
        EXPECT_EQ(mesh->Check(), nullptr);
        ExpectNear(mesh->bounds.Size(), c.size);
        ExpectNear(mesh->bounds.Center(), Vector3::Zero());
        EXPECT_TRUE(FrontsMatchNormals(*mesh));
        if (c.volume > 0.0f) {
            // Tessellation takes a little off round bodies.
            EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.03f);
        }
    }
    // The open meshes face a camera with no rotation (looking along +z) and the sky.
    EXPECT_LT(MeshPrimitives::Create("quad")->normals[0].z, 0.0f);
    EXPECT_GT(MeshPrimitives::Create("plane")->normals[0].y, 0.0f);
    EXPECT_EQ(MeshPrimitives::Create("teapot"), nullptr);
    EXPECT_FALSE(MeshPrimitives::IsBuiltin("mesh/shelf"));
}
