#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using physicstest::MakeBall;
using physicstest::MakeBox;
using physicstest::Steps;

namespace {

/// Moves its object along +z at `speed` until z reaches `stopZ`, from FixedUpdate or from Update.
class Mover : public ComponentOf<Mover> {
public:
    // Picks the one hook that calls Step(), so the object is not moved twice when both hooks run
    // in a frame.
    bool perFrame = false;
    float speed = 0.7f;
    float stopZ = 1.5f;
    void FixedUpdate() override {
        if (!perFrame) {
            Step();
        }
    }
    void Update() override {
        if (perFrame) {
            Step();
        }
    }

private:
    void Step() {
        Transform& t = GetTransform();
        // The test comes before the move, so the last move can carry the object past stopZ, by
        // less than one step's travel.
        if (t.Position().z < stopZ) {
            t.Translate({0, 0, speed * GetEngine().GetClock().DeltaTime()});
        }
    }
};

/// Records the trigger entries it hears; may deactivate its object on an entry of a given tag, as a ball
/// returning to its pool does.
class EntryLog : public ComponentOf<EntryLog> {
public:
    std::vector<Collider*> entries;
    std::string deactivateOnTag;
    void OnTriggerEnter(Collider& other) override {
        entries.push_back(&other);
        if (!deactivateOnTag.empty() && other.Object().CompareTag(deactivateOnTag)) {
            Object().SetActive(false);
        }
    }
    int Count(const Collider* other) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), other));
    }
};

/// The pusher board of the table, back and forth between two ends, with a rest at each.
class Sweeper : public ComponentOf<Sweeper> {
public:
    void FixedUpdate() override {
        if (mRest > 0.0f) {
            mRest -= Clock::kFixedStep;
            return;
        }
        Transform& t = GetTransform();
        // Uses the fixed step rather than the frame time, so the path depends only on the number
        // of steps taken.
        const float z = t.Position().z + (mForward ? 1.0f : -1.0f) * 0.7f * Clock::kFixedStep;
        // x and y are overwritten with constants: the component suits a board 0.3 high standing on
        // a floor at y = 0.
        t.SetPosition({0, 0.15f, z});
        // The direction is part of the test because z is still beyond the end just after a turn;
        // without it the board would turn again after every rest. Starting at z = 0 and going
        // forward, the first move already reaches the front end, so the board rests and then heads
        // for -0.89.
        if ((mForward && z >= 0.0f) || (!mForward && z <= -0.89f)) {
            mForward = !mForward;
            mRest = 0.2f;
        }
    }

private:
    bool mForward = true;
    float mRest = 0.0f;
};

/// Writes its object's pose every fixed step: `step` further along x each time (zero: the same pose again).
class PoseWriter : public ComponentOf<PoseWriter> {
public:
    Vector3 position;
    float step = 0.0f;
    int steps = 1000000; // moves this many times, then keeps writing the last pose
    void FixedUpdate() override {
        if (steps > 0) {
            --steps;
            position.x += step;
        }
        GetTransform().SetPosition(position);
    }
};

SceneObject* MakeFloor(Engine& engine) {
    return MakeBox(engine, "floor", {0, -0.5f, 0}, {20, 1, 20});
}

} // namespace

TEST(PhysicsWorldTest, BodiesComeToRestOnTheFloorAtTheHeightOfTheirShape) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> build; // adds the collider(s) before the rigid body
        // Height of the object's position at rest, which differs from the centre of the shape when
        // the collider is offset.
        float restY;
        float tolerance;
        float startY = 2.0f;
    };
    const std::vector<Case> cases = {
        {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>()->SetRadius(0.5f); }, 0.5f, 0.01f},
        {"sphere scaled by its object",
         [](SceneObject& o) {
             // The scale multiplies the radius: 0.5 * 0.4 = 0.2, the expected resting height.
             o.GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
             o.AddComponent<SphereCollider>()->SetRadius(0.5f);
         },
         0.2f, 0.01f},
        {"box squashed by its object",
         [](SceneObject& o) {
             // The height becomes 1 * 0.5, and half of that, 0.25, lies below the centre.
             o.GetTransform().SetLocalScale({1, 0.5f, 1});
             o.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
         },
         0.25f, 0.01f},
        {"capsule lying along x",
         [](SceneObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetRadius(0.25f);
             c->SetHeight(1.5f);
             // Lying on its side the capsule touches the floor along its length, so it rests at
             // its radius, whatever its height.
             c->SetDirection(0);
         },
         0.25f, 0.01f},
        {"upright cylinder",
         [](SceneObject& o) {
             auto* c = o.AddComponent<CylinderCollider>();
             c->SetRadius(0.3f);
             c->SetHeight(1.0f);
         },
         0.5f, 0.01f, 0.52f}, // set down gently: a flat end that lands on one rim point tips over
        {"sphere with its centre offset",
         [](SceneObject& o) {
             auto* c = o.AddComponent<SphereCollider>();
             c->SetRadius(0.5f);
             // The sphere's centre is 1 above the object. It rests at 0.5, so the object itself
             // ends below the floor's surface at 0.5 - 1 = -0.5.
             c->SetCenter({0, 1, 0});
         },
         -0.5f, 0.01f},
        // Convex hulls carry Bullet's collision margin (4 cm here) around their points.
        {"convex mesh cube",
         [](SceneObject& o) {
             std::vector<Vector3> corners;
             for (float x : {-0.5f, 0.5f}) {
                 for (float y : {-0.5f, 0.5f}) {
                     for (float z : {-0.5f, 0.5f}) {
                         corners.push_back({x, y, z});
                     }
                 }
             }
             auto* c = o.AddComponent<MeshCollider>();
             c->SetConvex(true);
             // A hull needs only its points, so the index list stays empty. The tolerance of 0.05
             // leaves room for the margin.
             c->SetMesh(corners, {});
         },
         0.5f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        MakeFloor(engine);
        SceneObject* body = engine.CreateObject(c.name);
        body->GetTransform().SetPosition({0, c.startY, 0});
        c.build(*body);
        body->AddComponent<RigidBody>();
        Steps(engine, 200);
        EXPECT_NEAR(body->GetTransform().Position().y, c.restY, c.tolerance);
        EXPECT_NEAR(body->GetTransform().Position().x, 0.0f, 0.01f);
        // The height alone could be met by a body just passing through it, so the speed must have
        // died down as well.
        EXPECT_LT(body->GetComponent<RigidBody>()->Velocity().Length(), 0.01f);
    }
}

TEST(PhysicsWorldTest, BallRestsOnATriangleMeshFloor) {
    Engine engine;
    SceneObject* floor = engine.CreateObject("mesh floor");
    floor->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                 {0, 2, 1, 0, 3, 2});
    SceneObject* ball = MakeBall(engine, "ball", {0.3f, 1, 0.2f}, 0.1f);
    Steps(engine, 150);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.1f, 0.01f);
}

TEST(PhysicsWorldTest, KinematicBoardMovedByCodePushesARestingBallOffTheEdge) {
    for (bool perFrame : {false, true}) {
        SCOPED_TRACE(perFrame ? "moved in Update" : "moved in FixedUpdate");
        Engine engine;
        MakeBox(engine, "shelf", {0, -0.1f, 0}, {4, 0.2f, 4}); // top at y = 0, front edge at z = 2
        SceneObject* ball = MakeBall(engine, "ball", {0, 0.1f, 0.5f}, 0.1f);
        // The board's front face is at -0.5 + 0.2 = -0.3 and the ball's rear at 0.5 - 0.1 = 0.4,
        // so the board travels 0.7 before it touches the ball.
        SceneObject* board = MakeBox(engine, "board", {0, 0.15f, -0.5f}, {2, 0.3f, 0.4f});
        board->AddComponent<RigidBody>()->SetKinematic(true);
        auto* mover = board->AddComponent<Mover>();
        mover->perFrame = perFrame;
        // Held back until the ball has settled, so that any later motion along z comes from the
        // board.
        mover->SetEnabled(false);
        engine.RunFor(0.5); // the ball settles
        ASSERT_NEAR(ball->GetTransform().Position().z, 0.5f, 1e-3f);

        mover->SetEnabled(true);
        // The peak is kept because the frame in which the board hits the ball is not known in
        // advance.
        float fastest = 0.0f;
        for (int i = 0; i < 90; ++i) { // 1.5 s: the board meets the ball after about 1.1 s
            engine.RunFrame(1.0f / 60.0f);
            fastest = std::max(fastest, ball->GetComponent<RigidBody>()->Velocity().z);
        }
        // Pushed by the board's velocity, the ball moves off at least as fast as the board.
        EXPECT_GT(fastest, 0.6f);
        // The board stops with its front face near 1.5 + 0.2 = 1.7, short of the edge at 2, so the
        // ball has to cover the rest with the speed it was given.
        engine.RunFor(4.0);
        EXPECT_LT(ball->GetTransform().Position().y, -1.0f) << "the ball has fallen off the front edge";
        EXPECT_GT(ball->GetTransform().Position().z, 2.0f);
    }
}

TEST(PhysicsWorldTest, TriggerEntriesReachEveryComponentOfBothObjectsOncePerEntry) {
    Engine engine;
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    MakeFloor(engine);
    // A volume the ball falls through, and one around the place where it comes to rest.
    SceneObject* gate = MakeBox(engine, "gate", {0, 1.5f, 0}, {2, 0.5f, 2});
    auto* gateCollider = gate->GetComponent<BoxCollider>();
    gateCollider->SetTrigger(true);
    gate->SetTag("box4");
    auto* gateLogA = gate->AddComponent<EntryLog>();
    // A second log on the same object shows that the call goes to each listening component, not
    // just to the first one found.
    auto* gateLogB = gate->AddComponent<EntryLog>();
    SceneObject* area = MakeBox(engine, "area", {0, 0.15f, 0}, {2, 0.3f, 2});
    auto* areaCollider = area->GetComponent<BoxCollider>();
    areaCollider->SetTrigger(true);
    area->SetTag("effectiveArea");
    auto* areaLog = area->AddComponent<EntryLog>();

    SceneObject* ball = MakeBall(engine, "ball", {0, 3, 0}, 0.1f);
    auto* ballCollider = ball->GetComponent<SphereCollider>();
    auto* ballLog = ball->AddComponent<EntryLog>();

    engine.RunFor(3.0); // falls through the gate, then rests inside the area
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.1f, 0.01f) << "triggers do not block";
    EXPECT_EQ(gateLogA->Count(ballCollider), 1);
    EXPECT_EQ(gateLogB->Count(ballCollider), 1);
    EXPECT_EQ(areaLog->Count(ballCollider), 1) << "resting inside is one entry";
    // Fatal on a wrong size, since the lines below index into the list.
    ASSERT_EQ(ballLog->entries.size(), 2u);
    EXPECT_EQ(ballLog->entries[0], gateCollider);
    EXPECT_TRUE(ballLog->entries[0]->Object().CompareTag("box4"));
    EXPECT_EQ(ballLog->entries[1], areaCollider);

    // Out and back in again: new entries.
    ball->GetTransform().SetPosition({0, 3, 0});
    engine.RunFor(3.0);
    EXPECT_EQ(gateLogA->Count(ballCollider), 2);
    EXPECT_EQ(areaLog->Count(ballCollider), 2);
    EXPECT_EQ(ballLog->entries.size(), 4u);

    // A ball that pools itself on entering the ground leaves the world from inside the call-back; the
    // ground still hears of the entry.
    SceneObject* ground = MakeBox(engine, "ground", {5, 0.5f, 0}, {2, 1, 2});
    ground->GetComponent<BoxCollider>()->SetTrigger(true);
    ground->SetTag("ground");
    auto* groundLog = ground->AddComponent<EntryLog>();
    // Set only now, as the earlier falls needed a ball that stays active.
    ballLog->deactivateOnTag = "ground";
    // Taken with the ground added and the ball still in the world, so the drop by one afterwards
    // is the ball itself.
    const int objects = world.ObjectCount();
    ball->GetTransform().SetPosition({5, 2.5f, 0});
    engine.RunFor(1.0);
    EXPECT_FALSE(ball->ActiveSelf());
    EXPECT_EQ(world.ObjectCount(), objects - 1);
    EXPECT_EQ(groundLog->Count(ballCollider), 1);
    // Four entries from the two falls through gate and area, plus the ground.
    EXPECT_EQ(ballLog->entries.size(), 5u);
}

TEST(PhysicsWorldTest, TheSameSceneRunsTheSameTwice) {
    auto run = [] {
        Engine engine;
        MakeFloor(engine);
        SceneObject* board = MakeBox(engine, "board", {0, 0.15f, 0}, {3, 0.3f, 1});
        board->AddComponent<RigidBody>()->SetKinematic(true);
        board->AddComponent<Sweeper>();
        std::vector<SceneObject*> balls;
        for (int i = 0; i < 60; ++i) {
            const Vector3 at{-1.0f + 0.25f * static_cast<float>(i % 9),
                             0.5f + 0.3f * static_cast<float>(i / 9),
                             0.6f + 0.05f * static_cast<float>(i % 4)};
            balls.push_back(MakeBall(engine, "ball" + std::to_string(i), at, 0.1f));
        }
        engine.RunFor(10.0);
        std::vector<Vector3> positions;
        for (SceneObject* ball : balls) {
            positions.push_back(ball->GetTransform().Position());
        }
        return positions;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "ball " << i;
    }
    // The board really stirred the balls (the runs are not equal merely because nothing moved).
    float spread = 0.0f;
    for (const Vector3& p : first) {
        spread = std::max(spread, p.z);
    }
    EXPECT_GT(spread, 0.9f);
}

TEST(PhysicsWorldTest, CollidersMovedByCodeStillMeetBallsAndSettleWhenTheyStop) {
    // Colliders standing alone that code moves (the wheel's award triggers, a chute): they meet balls,
    // sleeping ones too, while they move, and let the balls on them sleep once they stop.
    struct Case {
        const char* name;
        bool trigger;
        Vector3 start; // the collider, a 1 m cube, moved along x at 1 m/s to x = 0 (over the ball)
        int moves;
    };
    const std::vector<Case> cases = {
        {"trigger swept over a sleeping ball", true, {-1.5f, 0.3f, 0}, 75},
        {"solid swept into a sleeping ball", false, {-1.5f, 0.45f, 0}, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        MakeFloor(engine);
        SceneObject* ball = MakeBall(engine, "ball", {0, 0.1f, 0}, 0.1f);
        auto* body = ball->GetComponent<RigidBody>();
        auto* ballCollider = ball->GetComponent<SphereCollider>();
        ballCollider->SetMaterial({0.6f, 0.0f, 0.2f}); // a pushed ball rolls to a stop
        SceneObject* mover = MakeBox(engine, "mover", c.start, {1, 1, 1});
        mover->GetComponent<BoxCollider>()->SetTrigger(c.trigger);
        auto* log = mover->AddComponent<EntryLog>();
        Steps(engine, 150);
        ASSERT_TRUE(body->IsSleeping());

        auto* writer = mover->AddComponent<PoseWriter>();
        writer->position = c.start;
        writer->step = 1.0f * Clock::kFixedStep;
        writer->steps = c.moves;
        Steps(engine, c.moves);
        if (c.trigger) {
            EXPECT_EQ(log->Count(ballCollider), 1) << "the sweep is one entry";
            EXPECT_NEAR(ball->GetTransform().Position().x, 0.0f, 1e-3f) << "triggers do not block";
        } else {
            EXPECT_GT(ball->GetTransform().Position().x, 0.5f)
                << "the ball was pushed out ahead of the solid";
        }
        // Still again (its pose written unchanged every step), it keeps nothing awake.
        Steps(engine, 300);
        EXPECT_TRUE(body->IsSleeping());
        if (c.trigger) {
            EXPECT_EQ(log->Count(ballCollider), 1);
        }
    }
}

TEST(PhysicsWorldTest, PoseWritesThatChangeNothingWakeNothing) {
    struct Case {
        const char* name;
        bool throughParent; // the support is a child, and its parent's pose is the one written
        int moves;          // steps of 1 mm the support is moved first (the ball wakes, then sleeps again)
    };
    const std::vector<Case> cases = {
        {"a static support's own pose", false, 0},
        {"the pose of the support's parent", true, 0},
        {"a support moved by code, then its last pose again", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        MakeFloor(engine);
        SceneObject* holder = engine.CreateObject("holder");
        holder->GetTransform().SetPosition({0, 0.5f, 0});
        SceneObject* support = MakeBox(engine, "support", {0, 0.5f, 0}, {1, 1, 1});
        if (c.throughParent) {
            support->SetParent(holder);
        }
        SceneObject* ball = MakeBall(engine, "ball", {0.1f, 1.1f, 0}, 0.1f);
        auto* body = ball->GetComponent<RigidBody>();
        Steps(engine, 150);
        ASSERT_TRUE(body->IsSleeping());

        auto* writer = (c.throughParent ? holder : support)->AddComponent<PoseWriter>();
        writer->position = {0, 0.5f, 0};
        writer->step = 0.001f;
        writer->steps = c.moves;
        if (c.moves > 0) {
            Steps(engine, c.moves);
            EXPECT_FALSE(body->IsSleeping()) << "a real move wakes what rests on it";
            Steps(engine, 150);
        }
        for (int i = 0; i < 100; ++i) {
            Steps(engine, 1);
            ASSERT_TRUE(body->IsSleeping()) << "woken at step " << i;
        }
        EXPECT_NEAR(ball->GetTransform().Position().y, 1.1f, 0.01f);
    }
}
