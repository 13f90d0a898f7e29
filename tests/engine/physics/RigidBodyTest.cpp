/*
 * Checks how a RigidBody answers to code: forces, deactivation, placement through the Transform,
 * sleep, copying, and colliders added, changed or left behind. Expected speeds are worked out from
 * the fixed step and gravity, so most checks follow a known number of steps. Where a body should
 * join or leave the simulation, the world's object count is compared with one taken just before.
 * Each scene has its own Engine, so counts and sleep states start afresh.
 */
#include "engine/physics/RigidBody.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;
using physicstest::MakeBall;
using physicstest::MakeBox;
using physicstest::Steps;

namespace {

constexpr float kStep = Clock::kFixedStep;
// A magnitude, negated where it is used. It has to agree with the gravity of the physics world, or
// the expected fall speeds are off.
constexpr float kGravity = 9.81f;

// Compares each component by itself with non-fatal checks, so one failure still shows what the
// other two were.
void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(RigidBodyTest, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float atOnce;    // Δv right after the call
        float afterStep; // Δv after one physics step
    };
    const float f = 4.0f;
    // Not 1, so that the modes that divide by mass give other results than those that do not: an
    // impulse of 4 adds 4 / 2 = 2, a velocity change adds 4.
    const float mass = 2.0f;
    const Case cases[] = {
        {ForceMode::Force, 0.0f, f * kStep / mass},
        {ForceMode::Acceleration, 0.0f, f * kStep},
        {ForceMode::Impulse, f / mass, f / mass},
        {ForceMode::VelocityChange, f, f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine engine;
        SceneObject* ball = MakeBall(engine, "ball", {0, 10, 0}, 0.1f, mass);
        auto* body = ball->GetComponent<RigidBody>();
        // With gravity on, the y component would change in each step and hide the effect of the
        // force.
        body->SetUseGravity(false);
        // A speed across the force shows that AddForce adds to the velocity instead of replacing
        // it.
        body->SetVelocity({0, 0, 1});
        body->AddForce({f, 0, 0}, c.mode);
        // The first two modes only gather the force for the next step, so nothing may show yet;
        // the other two act at once.
        ExpectVector(body->Velocity(), {c.atOnce, 0, 1});
        Steps(engine, 1);
        ExpectVector(body->Velocity(), {c.afterStep, 0, 1});
        Steps(engine, 1);
        ExpectVector(body->Velocity(), {c.afterStep, 0, 1}); // a force lasts one step only
    }
}

TEST(RigidBodyTest, BodiesLeaveTheWorldWhenDeactivatedAndComeBackAtRestWhereTheyWerePut) {
    Engine engine;
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    SceneObject* ball = MakeBall(engine, "ball", {0, 10, 0}, 0.1f);
    auto* body = ball->GetComponent<RigidBody>();
    Steps(engine, 25);
    // Makes sure there is a real speed to lose, as the zero velocity expected after reactivation
    // would otherwise prove little.
    ASSERT_LT(body->Velocity().y, -4.0f);
    const int objects = world.ObjectCount();

    ball->SetActive(false);
    EXPECT_EQ(world.ObjectCount(), objects - 1);
    const float yWhenOff = ball->GetTransform().Position().y;
    Steps(engine, 10);
    EXPECT_EQ(ball->GetTransform().Position().y, yWhenOff) << "an inactive body does not move";

    // Moved while out of the world, so the body must pick up the Transform's place when it joins
    // again.
    ball->GetTransform().SetPosition({5, 2, 0});
    ball->SetActive(true);
    EXPECT_EQ(world.ObjectCount(), objects);
    ExpectVector(body->Velocity(), {0, 0, 0});
    Steps(engine, 1);
    ExpectVector(body->Velocity(), {0, -kGravity * kStep, 0});
    // The step updates the velocity first and moves the body with the new value, so the first step
    // already falls by g * step * step, not by half of that.
    ExpectVector(ball->GetTransform().Position(), {5, 2 - kGravity * kStep * kStep, 0});
}

TEST(RigidBodyTest, PlacingABodyByCodeTeleportsItAtRestAndKeepsAPushGivenAfterwards) {
    Engine engine;
    MakeBox(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* ball = MakeBall(engine, "ball", {0, 0.1f, 0}, 0.1f);
    auto* body = ball->GetComponent<RigidBody>();
    // Gives the ball a sideways speed which the placement below has to wipe out.
    body->SetVelocity({3, 0, 0});
    Steps(engine, 5);

    // As the ball pool does it: place, then push, in the same frame.
    ball->GetTransform().SetPosition({0, 5.3f, 2.6f});
    // The expected speed further down divides by no mass, so it relies on a ball of mass 1 and on
    // the default mode acting over one step.
    body->AddForce({0, -80, 0});
    // Read before any step has run: the old 3 along x must be gone at once, while the push is
    // still waiting.
    ExpectVector(body->Velocity(), {0, 0, 0});
    Steps(engine, 1);
    // Push and gravity add up within one step. A reset done late, during the step, would lose the
    // push and leave gravity alone.
    ExpectVector(body->Velocity(), {0, (-80.0f - kGravity) * kStep, 0}, 1e-4f);
    EXPECT_NEAR(ball->GetTransform().Position().z, 2.6f, 1e-6f);

    // Placed by code without a push: it starts from rest there.
    ball->GetTransform().SetPosition({1, 3, 0});
    Steps(engine, 1);
    // Gravity only: neither the earlier push nor the speed it gave may survive the second
    // placement.
    ExpectVector(body->Velocity(), {0, -kGravity * kStep, 0});
}

TEST(RigidBodyTest, KinematicBodiesFollowTheirTransformAndDynamicOnesCanSleep) {
    Engine engine;
    MakeBox(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* board = MakeBox(engine, "board", {0, 3, 0}, {1, 0.2f, 1});
    auto* kinematic = board->AddComponent<RigidBody>();
    kinematic->SetKinematic(true);
    Steps(engine, 20);
    EXPECT_EQ(board->GetTransform().Position(), Vector3(0, 3, 0)) << "gravity does not move a kinematic body";
    // The shift has to be covered in a single step, so the speed Bullet derives from it is 0.1 /
    // step.
    board->GetTransform().Translate({0, 0, 0.1f});
    Steps(engine, 1);
    EXPECT_NEAR(kinematic->Velocity().z, 0.1f / kStep, 1e-3f) << "Bullet sees the move as motion";

    // Placed at x = 3, away from the board, which reaches only to 0.5, and already touching the
    // floor so that it soon falls asleep.
    SceneObject* ball = MakeBall(engine, "ball", {3, 0.1f, 0}, 0.1f);
    auto* body = ball->GetComponent<RigidBody>();
    Steps(engine, 150);
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    // Bullet does not move a sleeping body, so a push that failed to wake it would seem to be
    // ignored.
    body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(body->IsSleeping()) << "a push wakes it";
}

TEST(RigidBodyTest, CopiesMakeTheirOwnBulletObjects) {
    Engine engine;
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    SceneObject* original = MakeBall(engine, "ball", {0, 10, 0}, 0.25f, 3.0f);
    original->GetComponent<RigidBody>()->SetDrag(0.5f);
    // Lets the original pick up speed, so that the zero velocity of the copy shows that motion is
    // not copied.
    Steps(engine, 10);
    const int objects = world.ObjectCount();

    SceneObject* copy = engine.Instantiate(*original);
    EXPECT_EQ(world.ObjectCount(), objects + 1);
    auto* copyBody = copy->GetComponent<RigidBody>();
    EXPECT_EQ(copyBody->Mass(), 3.0f);
    EXPECT_EQ(copyBody->Drag(), 0.5f);
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->Radius(), 0.25f);
    ExpectVector(copyBody->Velocity(), {0, 0, 0});
    // Moved aside, because the copy would otherwise overlap the original and the two would push
    // each other apart.
    copy->GetTransform().SetPosition({5, 10, 0});

    engine.Destroy(original);
    // One frame is run for the destruction to take effect before the count is read: one object
    // more from the copy, one less from the original.
    engine.RunFrame(kStep);
    EXPECT_EQ(world.ObjectCount(), objects);
    Steps(engine, 30);
    EXPECT_LT(copy->GetTransform().Position().y, 9.0f) << "the copy falls on its own body";
    EXPECT_NEAR(copy->GetTransform().Position().x, 5.0f, 1e-4f);
}

// Copies carry every setting of the body and its collider, though not their Bullet objects.
TEST(RigidBodyTest, CopiesKeepEverySetting) {
    Engine engine;
    SceneObject* original = engine.CreateObject("crate");
    auto* body = original->AddComponent<RigidBody>();
    // The numbers differ from one another within the body and within the material, so two settings
    // swapped in copying would be noticed.
    body->SetMass(2.0f);
    body->SetDrag(0.3f);
    body->SetAngularDrag(0.7f);
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* box = original->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0, 0.5f, 0});
    box->SetMaterial({0.2f, 0.4f, 0.1f});
    box->SetTrigger(true);

    SceneObject* copy = engine.Instantiate(*original);
    const auto* copyBody = copy->GetComponent<RigidBody>();
    EXPECT_EQ(copyBody->Mass(), 2.0f);
    EXPECT_EQ(copyBody->Drag(), 0.3f);
    EXPECT_EQ(copyBody->AngularDrag(), 0.7f);
    EXPECT_TRUE(copyBody->IsKinematic());
    EXPECT_FALSE(copyBody->UseGravity());
    const auto* copyBox = copy->GetComponent<BoxCollider>();
    ExpectVector(copyBox->Size(), {1, 2, 3});
    ExpectVector(copyBox->Center(), {0, 0.5f, 0});
    EXPECT_EQ(copyBox->Material().friction, 0.2f);
    EXPECT_EQ(copyBox->Material().bounciness, 0.4f);
    EXPECT_EQ(copyBox->Material().rollingFriction, 0.1f);
    EXPECT_TRUE(copyBox->IsTrigger());
}

TEST(RigidBodyTest, CollidersJoinAndLeaveTheirObjectsBody) {
    Engine engine;
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    MakeBox(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
    // Baseline for the counts below: a body together with its collider must add one object, not
    // two.
    const int floorOnly = world.ObjectCount();

    // The body first, the collider after it (as scene files list them): one object, resting on the sphere.
    SceneObject* ball = engine.CreateObject("ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    auto* body = ball->AddComponent<RigidBody>();
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.2f);
    EXPECT_EQ(world.ObjectCount(), floorOnly + 1);
    Steps(engine, 100);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.2f, 0.01f);

    // A collider changed at run time reshapes the body.
    sphere->SetRadius(0.4f);
    // The sphere now reaches 0.2 into the floor and has to be pushed up until its centre is at the
    // new radius.
    Steps(engine, 100);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.4f, 0.01f);

    // Without its body the collider stays as a static one that others land on.
    engine.Destroy(body);
    engine.RunFrame(kStep);
    EXPECT_EQ(world.ObjectCount(), floorOnly + 1);
    SceneObject* dropped = MakeBall(engine, "dropped", {0, 2, 0}, 0.1f);
    Steps(engine, 100);
    // The static sphere is centred at 0.4 with radius 0.4, so its top is at 0.8, and the dropped
    // ball's radius adds 0.1. Both share the same x and z, so the ball balances on top.
    EXPECT_NEAR(dropped->GetTransform().Position().y, 0.9f, 0.01f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.4f, 0.01f);
}

TEST(RigidBodyTest, ScalingAStaticColliderByCodeReshapesIt) {
    Engine engine;
    MakeBox(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
    // A narrow post; the ball beside it falls to the floor until the post is widened under it.
    SceneObject* post = MakeBox(engine, "post", {0, 0.5f, 0}, {1, 1, 1});
    // Narrows the post to x = -0.25 to 0.25, while the ball's near side is at 0.6 - 0.1 = 0.5, so
    // it would fall past.
    post->GetTransform().SetLocalScale({0.5f, 1, 1});
    SceneObject* ball = MakeBall(engine, "ball", {0.6f, 3, 0}, 0.1f);
    Steps(engine, 10);
    // Done while the ball is still in the air. The post now reaches to x = 1 with its top at y =
    // 1, which gives a resting height of 1 + 0.1.
    post->GetTransform().SetLocalScale({2, 1, 1});
    Steps(engine, 100);
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.1f, 0.01f);
}

TEST(RigidBodyTest, SleepingBodiesFallWhenWhatTheyRestOnIsTakenAway) {
    // A support deactivated, moved or resized by code: nothing touches the sleeping ball on it, so only
    // the layer can wake it.
    struct Case {
        const char* name;
        bool dynamic; // the support is a dynamic body (asleep with the ball) rather than a static collider
        // Receives the engine as well, since destroying an object goes through it.
        std::function<void(Engine&, SceneObject&)> takeAway;
    };
    const std::vector<Case> cases = {
        {"static deactivated", false, [](Engine&, SceneObject& s) { s.SetActive(false); }},
        {"static moved away", false,
         [](Engine&, SceneObject& s) {
             s.GetTransform().SetPosition({5, 1, 0});
         }},
        {"static narrowed", false,
         [](Engine&, SceneObject& s) {
             // Leaves x = -0.1 to 0.1, and the ball at 0.3 reaches inwards only to 0.2, so nothing
             // is left beneath it.
             s.GetTransform().SetLocalScale({0.2f, 1, 1});
         }},
        {"dynamic deactivated", true, [](Engine&, SceneObject& s) { s.SetActive(false); }},
        {"dynamic destroyed", true, [](Engine& e, SceneObject& s) { e.Destroy(&s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        MakeBox(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
        SceneObject* support = MakeBox(engine, "support", {0, 0.5f, 0}, {1, 1, 1});
        if (c.dynamic) {
            support->AddComponent<RigidBody>()->SetMass(5.0f);
        }
        // Off centre at x = 0.3, still on the support, which ends at 0.5, but clear of it once it
        // is narrowed.
        SceneObject* ball = MakeBall(engine, "ball", {0.3f, 1.1f, 0}, 0.1f);
        auto* body = ball->GetComponent<RigidBody>();
        Steps(engine, 150);
        // Fatal if the ball is awake: it would then fall by itself and the case would say nothing
        // about waking.
        ASSERT_TRUE(body->IsSleeping());
        ASSERT_NEAR(ball->GetTransform().Position().y, 1.1f, 0.01f);

        c.takeAway(engine, *support);
        Steps(engine, 100);
        EXPECT_NEAR(ball->GetTransform().Position().y, 0.1f, 0.01f) << "the ball has fallen to the floor";
    }
}
