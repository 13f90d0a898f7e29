/*
 * Casts rays into a small physics world and checks which collider they meet, at what point, and
 * when they miss. Each test places objects through the shared scene helpers, runs one fixed step
 * and casts through the fixture, which asks the engine's physics service.
 */
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using physicstest::MakeBall;
using physicstest::MakeBox;
using physicstest::Steps;

namespace {

class PhysicsRaycastTest : public ::testing::Test {
protected:
    std::optional<RaycastHit> Cast(Vector3 origin, Vector3 direction, float maxDistance = 100.0f) {
        return mEngine.Service<PhysicsWorld>().Raycast({origin, direction}, maxDistance);
    }
    Engine mEngine;
};

TEST_F(PhysicsRaycastTest, ReportsTheNearestColliderWithItsSurfacePoint) {
    // Centred at z = 5 with size 2, the box spans 4 to 6, so a ray from the origin enters at 4.
    // Its normal points back at the ray, along -z.
    SceneObject* nearBox = MakeBox(mEngine, "near", {0, 0, 5}, {2, 2, 2});
    MakeBox(mEngine, "far", {0, 0, 10}, {2, 2, 2});
    SceneObject* ball = MakeBall(mEngine, "ball", {4, 0, 0}, 0.5f);
    Steps(mEngine, 1);

    const std::optional<RaycastHit> hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, nearBox);
    EXPECT_EQ(hit->collider, nearBox->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // A rigid body reports its object and collider too; a direction need not be of unit length.
    const std::optional<RaycastHit> ballHit = Cast({4, 0, -3}, {0, 0, 7});
    ASSERT_TRUE(ballHit.has_value());
    EXPECT_EQ(ballHit->object, ball);
    EXPECT_EQ(ballHit->collider, ball->GetComponent<SphereCollider>());
    EXPECT_NEAR(ballHit->distance, 2.5f, 0.02f);
}

TEST_F(PhysicsRaycastTest, MissesWhatLiesBeyondReachBehindOrSwitchedOff) {
    SceneObject* box = MakeBox(mEngine, "box", {0, 0, 5}, {2, 2, 2});
    Steps(mEngine, 1);
    // The near face lies at 4, just out of a reach of 3.5.
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 3.5f).has_value());
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, -1}).has_value());
    // A zero direction or zero reach is a miss, not an error.
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 0}).has_value());
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 0.0f).has_value());
    // Takes effect on the very next cast, with no step between.
    box->SetActive(false);
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsRaycastTest, SeesTriggersAndMovesByCodeBeforeTheNextStep) {
    SceneObject* trigger = MakeBox(mEngine, "trigger", {0, 0, 5}, {2, 2, 2});
    trigger->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(mEngine, 1);
    const std::optional<RaycastHit> triggerHit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(triggerHit.has_value());
    EXPECT_EQ(triggerHit->object, trigger);

    // Moved out of the way by code with no step since: the ray must not meet it at its old place.
    trigger->GetTransform().SetPosition({10, 0, 5});
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}).has_value());
    const std::optional<RaycastHit> moved = Cast({10, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->object, trigger);
}

} // namespace
