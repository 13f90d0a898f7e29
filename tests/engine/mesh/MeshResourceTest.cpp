/*
 * Checks how a mesh named in scene data reaches a renderer or a collider. The fixture writes one
 * valid and one broken OBJ file into a temporary asset directory that its engine uses, and the
 * tests build small JSON objects whose components name those files. They then look at the mesh a
 * component ended up with, or drop a ball to see whether the collider really holds it. Names that
 * cannot be loaded are tried beside the good ones, to pin down what a component keeps after a
 * miss.
 */
#include "engine/all/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/mesh/Meshes.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

/// A 4 x 4 floor at height 0 made of two triangles, facing up.
constexpr const char* kFloor = "v -2 0 -2\nv -2 0 2\nv 2 0 2\nv 2 0 -2\nf 1 2 3\nf 1 3 4\n";

class MeshResourceTest : public ::testing::Test {
protected:
    // The engine member already exists when this body runs, so the tests rely on mesh files being
    // read when a component asks for them, not at engine start.
    MeshResourceTest() {
        testsupport::WriteFile(assets.Path() / "mesh" / "floor.obj", kFloor);
        // The file has one vertex but its face asks for vertices 1 to 3, so the file is found and
        // then fails to parse.
        testsupport::WriteFile(assets.Path() / "mesh" / "broken.obj", "v 0 0 0\nf 1 2 3\n");
    }

    /// An object built from scene data with one component.
    SceneObject* Build(const std::string& type, const nlohmann::json& fields) {
        std::string error;
        auto tree = engine.Loader().BuildObject(
            {{"name", "part"}, {"components", {{{"type", type}, {"fields", fields}}}}}, "test.json", "",
            error);
        // A failed build is reported here with the loader's error, yet the method still returns
        // null, so callers check before using the object.
        EXPECT_NE(tree, nullptr) << error;
        return tree ? engine.Attach(std::move(tree), engine.ActiveScene()) : nullptr;
    }

    // Must stay above the engine: the engine's initializer reads this path, and members are
    // destroyed in reverse order, so the engine goes before its directory.
    testsupport::TempDir assets;
    Engine engine{EngineOptions{"", assets.Str(), 1, {RegisterEngineTypes}}};
};

} // namespace

TEST_F(MeshResourceTest, RendererDrawsAMeshResourceAndKeepsItsMeshOnAMiss) {
    SceneObject* object = Build("MeshRenderer", {{"mesh", "mesh/floor"}});
    ASSERT_NE(object, nullptr);
    auto* renderer = object->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->Mesh(), "mesh/floor");
    ASSERT_NE(renderer->GetMesh(), nullptr);
    EXPECT_EQ(renderer->GetMesh()->TriangleCount(), 2u);
    EXPECT_EQ(renderer->GetMesh(), engine.Service<Meshes>().Load("mesh/floor")) << "shared, not copied";

    testsupport::LogCapture log;
    // Three kinds of miss: a file that does not exist, a file that does not parse, and a plain
    // name that is no built-in mesh.
    for (const char* bad : {"mesh/missing", "mesh/broken", "teapot"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(renderer->SetMesh(bad));
        EXPECT_EQ(renderer->Mesh(), "mesh/floor");
        EXPECT_EQ(renderer->GetMesh()->TriangleCount(), 2u);
    }
    ASSERT_TRUE(renderer->SetMesh("sphere"));
    EXPECT_EQ(renderer->GetMesh()->name, "sphere");

    // Scene data naming a mesh that cannot be loaded leaves the default cube.
    auto* missing = Build("MeshRenderer", {{"mesh", "mesh/missing"}})->GetComponent<MeshRenderer>();
    EXPECT_EQ(missing->Mesh(), "cube");
    ASSERT_NE(missing->GetMesh(), nullptr);
    EXPECT_EQ(missing->GetMesh()->name, "cube");
}

TEST_F(MeshResourceTest, ColliderFromAMeshResourceStopsAFallingBall) {
    struct Case {
        const char* mesh;
        bool stops;
    };
    for (const Case& c :
         {Case{"mesh/floor", true}, Case{"mesh/broken", false}, Case{"mesh/missing", false}}) {
        SCOPED_TRACE(c.mesh);
        SceneObject* floor = Build("MeshCollider", {{"mesh", c.mesh}});
        ASSERT_NE(floor, nullptr);
        auto* collider = floor->GetComponent<MeshCollider>();
        // Two triangles of three corners give 6 indices; a mesh that failed to load leaves the
        // collider empty.
        EXPECT_EQ(collider->Indices().size(), c.stops ? 6u : 0u);
        // The ball starts over the floor, which spans -2 to 2 in x and z, and away from the
        // diagonal edge x = z shared by its two triangles.
        SceneObject* ball = physicstest::MakeBall(engine, "ball", {0.3f, 2.0f, -0.4f}, 0.25f);
        // 100 steps of 0.02 s are two simulated seconds. A held ball ends with its centre one
        // radius, 0.25, above the floor at height 0.
        physicstest::Steps(engine, 100);
        const float y = ball->GetTransform().Position().y;
        if (c.stops) {
            EXPECT_NEAR(y, 0.25f, 0.05f) << "the ball rests on the floor";
        } else {
            EXPECT_LT(y, -1.0f) << "without its mesh the floor holds nothing";
        }
        // Both objects go before the next case; the good floor would otherwise catch the balls
        // that are meant to fall.
        engine.Destroy(ball);
        engine.Destroy(floor);
    }
}

TEST_F(MeshResourceTest, ColliderSceneDataTakesAMeshOrVerticesNotBoth) {
    std::string error;
    // The first case names a mesh without the "mesh/" prefix that is no built-in either; the
    // second gives two sources of geometry at once. The loader is called directly because Build
    // treats a null tree as a failure.
    for (const nlohmann::json& fields :
         {nlohmann::json{{"mesh", "floor"}}, nlohmann::json{{"mesh", "mesh/floor"},
                                                            {"vertices", {0, 0, 0, 1, 0, 0, 0, 1, 0}},
                                                            {"indices", {0, 1, 2}}}}) {
        SCOPED_TRACE(fields.dump());
        auto tree = engine.Loader().BuildObject(
            {{"name", "part"}, {"components", {{{"type", "MeshCollider"}, {"fields", fields}}}}}, "test.json",
            "", error);
        EXPECT_EQ(tree, nullptr);
        EXPECT_NE(error.find("mesh"), std::string::npos) << error;
    }
}
