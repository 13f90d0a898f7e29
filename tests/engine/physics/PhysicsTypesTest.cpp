/*
 * Checks that physics components written in prefab JSON reach the scene objects with the values
 * given there, and that a bad value makes instantiation fail with an error naming the object and
 * the rule. The fixture builds an engine over a temporary asset folder; each test writes prefab
 * files into it and has the engine instantiate them by name. Good prefabs are read back through
 * the components' getters and counted in the physics world, while bad ones run in a loop, each
 * under its own log capture.
 */
#include "engine/physics/PhysicsTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The parent folders come first because an ofstream creates no directories and would fail without
// throwing. The temporary stream closes at the end of its statement, so the text is on disk before
// the caller goes on. An existing file is overwritten.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class PhysicsTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(mAssets.Path() / "settings" / "velmoor.json", "{}");
        mEngine = std::make_unique<Engine>(EngineOptions{"", mAssets.Str(), 1, {RegisterPhysicsTypes}});
    }

    // The prefab name is also the file name, so a second call with the same name replaces the
    // first file. A prefab that can't be instantiated gives null, which the bad-field test
    // expects.
    SceneObject* Load(const std::string& prefab, const std::string& text) {
        WriteFile(mAssets.Path() / "prefabs" / (prefab + ".json"), text);
        return mEngine->InstantiatePrefab(prefab);
    }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the engine never outlives its asset folder.
    testsupport::TempDir mAssets;
    std::unique_ptr<Engine> mEngine;
};

} // namespace

TEST_F(PhysicsTypesTest, PrefabsSetTheFieldsOfEveryPhysicsComponent) {
    SceneObject* ball = Load("smallball", R"({"name": "smallball", "tag": "smallBall", "components": [
        {"type": "RigidBody", "fields": {"mass": 0.2, "drag": 0.1, "angularDrag": 0.3, "useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.1, "center": [0, 0.05, 0], "friction": 0.2,
                                              "bounciness": 0.4, "rollingFriction": 0.01}}]})");
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->Mass(), 0.2f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.1f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.3f);
    EXPECT_FALSE(body->UseGravity());
    // The prefab leaves isKinematic out, so this checks the default.
    EXPECT_FALSE(body->IsKinematic());
    auto* sphere = ball->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.1f);
    EXPECT_EQ(sphere->Center(), Vector3(0, 0.05f, 0));
    EXPECT_FLOAT_EQ(sphere->Material().friction, 0.2f);
    EXPECT_FLOAT_EQ(sphere->Material().bounciness, 0.4f);
    EXPECT_FLOAT_EQ(sphere->Material().rollingFriction, 0.01f);
    EXPECT_EQ(sphere->AttachedRigidBody(), body);

    SceneObject* table = Load("table", R"({"name": "table", "children": [
        {"name": "board", "components": [{"type": "RigidBody", "fields": {"isKinematic": true}},
                                         {"type": "BoxCollider", "fields": {"size": [2, 0.3, 1]}}]},
        {"name": "ground", "tag": "ground", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
        {"name": "nail", "components": [{"type": "CylinderCollider",
                                         "fields": {"radius": 0.02, "height": 0.3, "direction": 2}}]},
        {"name": "post", "components": [{"type": "CapsuleCollider",
                                         "fields": {"radius": 0.1, "height": 0.5, "direction": 0}}]},
        {"name": "chute", "components": [{"type": "MeshCollider", "fields": {
            "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 2, 1]}}]},
        {"name": "hull", "components": [{"type": "MeshCollider", "fields": {
            "vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1], "convex": true}}]}]})");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->FindChild("board")->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_EQ(table->FindChild("board")->GetComponent<BoxCollider>()->Size(), Vector3(2, 0.3f, 1));
    EXPECT_TRUE(table->FindChild("ground")->GetComponent<BoxCollider>()->IsTrigger());
    auto* nail = table->FindChild("nail")->GetComponent<CylinderCollider>();
    EXPECT_FLOAT_EQ(nail->Radius(), 0.02f);
    EXPECT_FLOAT_EQ(nail->Height(), 0.3f);
    EXPECT_EQ(nail->Direction(), 2);
    auto* post = table->FindChild("post")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(post->Radius(), 0.1f);
    EXPECT_EQ(post->Direction(), 0);
    auto* chute = table->FindChild("chute")->GetComponent<MeshCollider>();
    // The chute lists its vertices as nested triples, three in all. The hull below writes them as
    // one flat list, whose 12 numbers must come out as 12 / 3 = 4 vertices.
    EXPECT_EQ(chute->Vertices().size(), 3u);
    EXPECT_EQ(chute->Indices(), (std::vector<int>{0, 2, 1}));
    EXPECT_FALSE(chute->Convex());
    auto* hull = table->FindChild("hull")->GetComponent<MeshCollider>();
    EXPECT_EQ(hull->Vertices().size(), 4u);
    EXPECT_TRUE(hull->Convex());
    // Every body and collider of the prefabs is in the world: ball, board, ground, nail, post, chute, hull.
    EXPECT_EQ(mEngine->Service<PhysicsWorld>().ObjectCount(), 7);
}

TEST_F(PhysicsTypesTest, BadFieldsAreReportedWithTheObject) {
    struct Case {
        const char* component;
        const char* expect;
    };
    // Each case breaks one rule. In the mesh cases, four flat numbers leave one over after a
    // triple, index 1 is out of range when the only vertex is number 0, and [0, 0] lacks a third
    // coordinate.
    const Case cases[] = {
        {R"({"type": "RigidBody", "fields": {"mass": 0}})", "\"mass\" must be above"},
        {R"({"type": "RigidBody", "fields": {"drag": -1}})", "\"drag\" must be at least"},
        {R"({"type": "SphereCollider", "fields": {"radius": -0.1}})", "\"radius\" must be at least"},
        {R"({"type": "SphereCollider", "fields": {"friction": -0.5}})", "\"friction\" must be at least"},
        {R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})", "\"size\" must be"},
        {R"({"type": "CylinderCollider", "fields": {"direction": 3}})", "\"direction\" must be 0"},
        {R"({"type": "MeshCollider", "fields": {"vertices": [0, 0, 0, 1]}})", "multiple of 3"},
        {R"({"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0]], "indices": [0, 0, 1]}})",
         "outside the vertex list"},
        {R"({"type": "MeshCollider", "fields": {"vertices": [[0, 0]]}})", "[x, y, z] triples"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that errors[0] below comes from this prefab and not
        // from an earlier one.
        testsupport::LogCapture log;
        SceneObject* object =
            Load("bad", std::string(R"({"name": "bad", "components": [)") + c.component + "]}");
        EXPECT_EQ(object, nullptr) << c.component;
        std::vector<std::string> errors = log.Errors();
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_NE(errors[0].find("object \"bad\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
        // The cases share the prefab name "bad", so the loader must forget this one before the
        // next text is loaded under it.
        mEngine->Loader().ClearPrefabs();
    }
}
