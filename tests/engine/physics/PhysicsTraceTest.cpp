/*
 * Records a physics world to a trace file, replays the file and checks that the replayed objects
 * end where the game's did. PlayTable builds the scene, and two components move and disturb it on
 * every fixed step, so the trace holds changes made by code as well as plain stepping. Each test
 * stops the trace or destroys the engine before the file is read. Further tests cover the timing
 * marks, a path that cannot be written and damaged copies of a good trace.
 */
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTraceReplay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using physicstest::MakeBall;
using physicstest::MakeBox;
using physicstest::Steps;

namespace {

/// Bullet computes in single precision: a replay of the same calls agrees to far better than this.
constexpr float kPoseTolerance = 1e-4f;

/// Moves its object by code every fixed step, as the table's pusher, chute and wheel triggers are: back
/// and forth along z, turning about y.
class Swing : public ComponentOf<Swing> {
public:
    // Farthest z of the swing, which runs between 0 and this value.
    float reach = 0.5f;
    float turn = 0.0f; // degrees per step
    void FixedUpdate() override {
        ++mStep;
        Transform& t = GetTransform();
        // Rises from 0 to just under 2 over 100 steps; the next line folds the upper half back.
        // With a reach of 0.5, step 25 gives z = 0.25, step 50 gives 0.5 and step 75 gives 0.25
        // again.
        const float phase = static_cast<float>(mStep % 100) / 50.0f;
        const float z = reach * (phase < 1.0f ? phase : 2.0f - phase);
        // The z position and angle come from the step count and not from the last pose, so no
        // rounding builds up. A starting z set by the scene is overwritten.
        t.SetPositionAndRotation({t.Position().x, t.Position().y, z},
                                 Quaternion::Euler(0, turn * static_cast<float>(mStep), 0));
    }

private:
    int mStep = 0;
};

/// Drives the balls as game code does: drops pooled balls back in, pushes, spins, changes their settings.
class Player : public ComponentOf<Player> {
public:
    // Not owned. It has to be filled before the first fixed step, because the ball is picked
    // modulo its size.
    std::vector<SceneObject*> balls;
    void FixedUpdate() override {
        ++mStep;
        // With eight balls and a cycle of 40 steps, each case falls on the same ball every time:
        // case 17 takes ball 1 at step 17, 57 and so on.
        SceneObject& ball = *balls[static_cast<size_t>(mStep) % balls.size()];
        auto* body = ball.GetComponent<RigidBody>();
        switch (mStep % 40) {
        case 3:
            body->AddForce({0.5f, 0, -0.3f}, ForceMode::Force);
            break;
        case 7:
            body->AddForce({0, 0.2f, 0}, ForceMode::Impulse);
            break;
        case 11:
            body->AddForce({0.1f, 0, 0}, ForceMode::VelocityChange);
            body->AddForce({0, 0, 1.0f}, ForceMode::Acceleration);
            break;
        case 13:
            body->SetAngularVelocity({0, 3, 0});
            break;
        case 17: // back to the pool and dropped in again from above
            ball.SetActive(false);
            ball.GetTransform().SetPosition({0.1f * static_cast<float>(mStep % 7), 1.5f, 0.2f});
            ball.SetActive(true);
            break;
        case 19: // placed by code while in the world: a teleport
            ball.GetTransform().SetPosition({-0.3f, 1.0f, 0.1f * static_cast<float>(mStep % 5)});
            body->SetVelocity({0, -1, 0});
            break;
        case 23:
            // MakeBall starts at mass 1, so the ball goes to 2 at step 23 and back to 1 at step
            // 63.
            body->SetMass(body->Mass() == 1.0f ? 2.0f : 1.0f);
            body->SetDrag(0.1f);
            break;
        case 29:
            body->SetUseGravity(false);
            break;
        case 31:
            body->SetUseGravity(true);
            body->Sleep();
            break;
        case 37:
            body->WakeUp();
            break;
        default:
            break;
        }
        // Happens once, halfway through the 300 steps of the replay test, so the trace has to
        // carry a change to the world as well as changes to bodies.
        if (mStep == 150) {
            GetEngine().Service<PhysicsWorld>().SetGravity({0, -9.0f, 0.5f});
        }
    }

private:
    int mStep = 0;
};

/// A table of every kind of object the layer makes, driven for `steps` fixed steps.
void PlayTable(Engine& engine, int steps) {
    // One unit high and centred at -0.5, so its top is at y = 0.
    MakeBox(engine, "floor", {0, -0.5f, 0}, {4, 1, 4});
    SceneObject* ramp = engine.CreateObject("ramp");
    ramp->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    // Two triangles sharing an edge, forming a slope that climbs 0.5 over a length of 1 along x.
    ramp->AddComponent<MeshCollider>()->SetMesh({{0, 0, -1}, {0, 0, 1}, {1, 0.5f, -1}, {1, 0.5f, 1}},
                                                {0, 1, 2, 2, 1, 3});
    SceneObject* pusher = MakeBox(engine, "pusher", {0, 0.1f, 0}, {1.5f, 0.2f, 0.3f});
    pusher->AddComponent<RigidBody>()->SetKinematic(true);
    pusher->AddComponent<Swing>();
    // Has no rigid body, unlike the pusher: a plain collider that code moves every step.
    SceneObject* chute = MakeBox(engine, "chute", {-1.2f, 0.3f, 0}, {0.2f, 0.6f, 0.2f});
    chute->AddComponent<Swing>()->turn = 2.0f;
    SceneObject* award = engine.CreateObject("award");
    award->GetTransform().SetPosition({0.5f, 0.2f, 0});
    auto* trigger = award->AddComponent<SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
    award->AddComponent<Swing>()->reach = 0.8f;

    auto* player = engine.CreateObject("player")->AddComponent<Player>();
    // Ball 0 starts at x = -0.6 and height 0.5, ball 7 at 0.45 and 1.2. The spacing of 0.15
    // exceeds the diameter of 0.1, so none overlap at the start.
    for (int i = 0; i < 8; ++i) {
        player->balls.push_back(MakeBall(
            engine, "ball" + std::to_string(i),
            {-0.6f + 0.15f * static_cast<float>(i), 0.5f + 0.1f * static_cast<float>(i), 0.1f}, 0.05f));
    }
    SceneObject* capsule = engine.CreateObject("capsule");
    capsule->GetTransform().SetPosition({0.3f, 0.8f, -0.4f});
    capsule->AddComponent<CapsuleCollider>()->SetHeight(0.3f);
    capsule->AddComponent<RigidBody>();
    SceneObject* drum = engine.CreateObject("drum");
    drum->GetTransform().SetPosition({-0.3f, 0.9f, -0.4f});
    drum->AddComponent<CylinderCollider>()->SetRadius(0.1f);
    drum->AddComponent<RigidBody>();
    SceneObject* pair = engine.CreateObject("pair");
    pair->GetTransform().SetPosition({0.0f, 1.2f, 0.5f});
    // Two colliders on one body, the sphere off centre, so the trace has to describe a compound
    // shape.
    pair->AddComponent<BoxCollider>()->SetSize({0.2f, 0.1f, 0.1f});
    pair->AddComponent<SphereCollider>()->SetCenter({0.15f, 0, 0});
    pair->AddComponent<RigidBody>();
    SceneObject* gem = engine.CreateObject("gem");
    gem->GetTransform().SetPosition({0.6f, 1.0f, 0.4f});
    auto* hull = gem->AddComponent<MeshCollider>();
    // Only points and no triangles: a convex hull is fully defined by its points.
    hull->SetMesh({{0, 0.1f, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, {0, 0, 0.1f}, {0, -0.1f, 0}}, {});
    hull->SetConvex(true);
    gem->AddComponent<RigidBody>();
    Steps(engine, steps);
}

// A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a replay opens it.
    std::ofstream(path) << text;
}

} // namespace

TEST(PhysicsTraceTest, ReplayInPlainBulletEndsWithEveryObjectWhereTheGameHadIt) {
    testsupport::TempDir dir;
    const std::string trace = dir.File("table.trace");
    int objects = 0;
    {
        Engine engine;
        PhysicsWorld& physics = engine.Service<PhysicsWorld>();
        ASSERT_TRUE(physics.StartTrace(trace));
        PlayTable(engine, 300);
        // Read while the world still exists, to compare with the number of objects the replay
        // finds.
        objects = physics.ObjectCount();
        physics.StopTrace();
    }
    const PhysicsReplayResult replay = PhysicsTraceReplay::Run(trace);
    ASSERT_TRUE(replay.ok) << replay.error;
    EXPECT_EQ(replay.steps, 300);
    // With no marks in the trace, every step is timed: 300 steps of 0.02 s make 6 s of game time.
    EXPECT_EQ(replay.timedSteps, 300);
    EXPECT_NEAR(replay.timedGameSeconds, 300 * Clock::kFixedStep, 1e-4);
    EXPECT_GT(replay.stepSeconds, 0.0);
    EXPECT_EQ(replay.objects, objects);
    EXPECT_EQ(replay.comparedPoses, objects);
    EXPECT_LE(replay.maxPositionError, kPoseTolerance);
    EXPECT_LE(replay.maxRotationError, kPoseTolerance);

    // The comparison sees a different world: the same trace one step short ends elsewhere.
    std::string text = ReadAll(trace);
    const size_t lastStep = text.rfind("\ns ");
    ASSERT_NE(lastStep, std::string::npos);
    // Removes the whole line with its newline. If the match is at 100 and the line ends at 110,
    // ten characters from 101 to 110 go.
    text.erase(lastStep + 1, text.find('\n', lastStep + 1) - lastStep);
    const std::string shortened = dir.File("short.trace");
    WriteAll(shortened, text);
    const PhysicsReplayResult other = PhysicsTraceReplay::Run(shortened);
    ASSERT_TRUE(other.ok) << other.error;
    EXPECT_EQ(other.steps, 299);
    // Shows that the small errors above mean something: leaving out one step moves an object by
    // more than ten times the tolerance.
    EXPECT_GT(other.maxPositionError, 10.0f * kPoseTolerance);
}

TEST(PhysicsTraceTest, ReplayTimesTheStepsBetweenTheFirstTwoMarks) {
    testsupport::TempDir dir;
    const std::string trace = dir.File("marked.trace");
    {
        Engine engine;
        PhysicsWorld& physics = engine.Service<PhysicsWorld>();
        MakeBall(engine, "ball", {0, 1, 0}, 0.1f);
        Steps(engine, 5);
        // Begun in a running world: the trace starts from the objects as they are.
        ASSERT_TRUE(physics.StartTrace(trace));
        EXPECT_FALSE(physics.StartTrace(dir.File("second.trace"))) << "one trace at a time";
        Steps(engine, 10);
        physics.MarkTrace();
        Steps(engine, 20);
        physics.MarkTrace();
        Steps(engine, 5);
        // Only the first two marks bound the timed part, so this one changes nothing. The steps
        // after the start add up to 10 + 20 + 5 + 5 = 40, of which the 20 between those marks are
        // timed, or 0.4 s.
        physics.MarkTrace();
        Steps(engine, 5);
        physics.StopTrace();
    }
    const PhysicsReplayResult replay = PhysicsTraceReplay::Run(trace);
    ASSERT_TRUE(replay.ok) << replay.error;
    EXPECT_EQ(replay.steps, 40);
    EXPECT_EQ(replay.timedSteps, 20);
    EXPECT_NEAR(replay.timedGameSeconds, 20 * Clock::kFixedStep, 1e-4);
    EXPECT_EQ(replay.comparedPoses, 1);
    EXPECT_LE(replay.maxPositionError, kPoseTolerance);
}

TEST(PhysicsTraceTest, TraceThatCannotBeWrittenIsRefused) {
    testsupport::TempDir dir;
    Engine engine;
    // The parent folders do not exist, so the file cannot be created and the call has to report
    // it.
    EXPECT_FALSE(engine.Service<PhysicsWorld>().StartTrace(dir.File("missing/dir/x.trace")));
}

TEST(PhysicsTraceTest, ReplayFailsOnATraceItCannotRead) {
    testsupport::TempDir dir;
    const std::string good = dir.File("good.trace");
    {
        Engine engine;
        ASSERT_TRUE(engine.Service<PhysicsWorld>().StartTrace(good));
        MakeBox(engine, "floor", {0, -0.5f, 0}, {4, 1, 4});
        MakeBall(engine, "ball", {0, 1, 0}, 0.1f);
        Steps(engine, 10);
    }
    // The engine is gone by now and has finished the trace without a StopTrace call. The intact
    // file must replay first, or the failures below would prove nothing.
    const std::string text = ReadAll(good);
    ASSERT_TRUE(PhysicsTraceReplay::Run(good).ok);
    // Points at the newline before the first line that starts with "+ ". Five characters further
    // on is the third one after that prefix, which the damaged number case overwrites.
    const size_t firstAdd = text.find("\n+ ");
    ASSERT_NE(firstAdd, std::string::npos);

    struct Case {
        const char* name;
        // Takes the text by value, so each case damages its own copy.
        std::function<std::string(std::string)> damage; // empty result: no file at all
    };
    const std::vector<Case> cases = {
        {"missing file", [](std::string) { return std::string(); }},
        {"not a trace", [](std::string) { return std::string("hello\n"); }},
        {"another version",
         [](std::string t) { return t.replace(0, t.find('\n'), "velmoor-physics-trace 2"); }},
        {"cut short", [](std::string t) { return t.substr(0, t.size() / 2); }},
        {"a damaged number", [&](std::string t) { return t.replace(firstAdd + 5, 1, "z"); }},
        {"a shape it cannot describe",
         [](std::string t) {
             // Replaces five of the six characters matched, so the last space stays and still
             // separates what follows.
             const size_t box = t.find(" b -1 ");
             return t.replace(box, 5, " ? ");
         }},
        {"an object that is not in the world",
         [](std::string t) { return t.replace(t.find("\nend"), 0, "\nW 99999"); }},
        {"an unknown event", [](std::string t) { return t.replace(t.find("\nend"), 0, "\nQ 1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.trace");
        // The cases share one path, so the old file goes first and an empty result really means
        // that no file is there.
        std::remove(path.c_str());
        const std::string damaged = c.damage(text);
        if (!damaged.empty()) {
            WriteAll(path, damaged);
        }
        const PhysicsReplayResult replay = PhysicsTraceReplay::Run(path);
        EXPECT_FALSE(replay.ok);
        // A failed replay also has to say why.
        EXPECT_FALSE(replay.error.empty());
    }
}
