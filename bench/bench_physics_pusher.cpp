// The cost of one fixed physics step of a pusher table through the engine (engine.RunFrame at 0.02 s, the
// whole frame included) against the same scene written directly against Bullet, with the same Bullet
// settings. The table: a shelf with walls and a catch floor (thick static boxes), a kinematic board that
// sweeps 0.89 along z at 0.7/s with 0.2 s rests, 38 static nails (cylinders) and N balls of radius 0.1
// dropped in a grid above the shelf. Both scenes settle for 2 s, then run in alternating blocks of steps
// so that drifts of the machine's speed fall on both alike. The last line is the overhead at N = 500.

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using engine::Vector3;

constexpr float kStep = engine::Clock::kFixedStep;
constexpr int kWarmupSteps = 100;
constexpr int kBlockSteps = 50;
constexpr int kBlocks = 10;
constexpr float kBallRadius = 0.1f;
constexpr float kBallMass = 0.1f;
constexpr float kAngularDrag = 0.05f;
constexpr engine::PhysicsMaterial kBallMaterial{0.5f, 0.1f, 0.01f};
constexpr float kStaticFriction = engine::PhysicsMaterial{}.friction; // the walls keep the default material

struct Box {
    Vector3 center;
    Vector3 size;
};

// ---- The table, shared by both versions ----------------------------------------------------------------

const std::vector<Box>& StaticBoxes() {
    static const std::vector<Box> boxes = {
        {{0, -0.1f, 1.5f}, {3.6f, 0.2f, 7.4f}},   // shelf, top at 0, front edge at z = 5.2
        {{1.9f, 0.8f, 1.5f}, {0.2f, 1.6f, 7.4f}}, // side walls
        {{-1.9f, 0.8f, 1.5f}, {0.2f, 1.6f, 7.4f}}, {{0, 0.8f, -2.3f}, {3.8f, 1.6f, 0.2f}}, // back wall
        {{0, -1.6f, 6.0f}, {8, 0.2f, 12}},       // catch floor below the front edge
        {{4.1f, -1.0f, 6.0f}, {0.2f, 1.2f, 12}}, // its walls
        {{-4.1f, -1.0f, 6.0f}, {0.2f, 1.2f, 12}},  {{0, -1.0f, 12.1f}, {8.4f, 1.2f, 0.2f}},
    };
    return boxes;
}

// Five rows go down from y = 4.0 to 2.4, with 8 nails in the even rows and 7 in the odd ones
// between them: 8 + 7 + 8 + 7 + 8 = 38.
std::vector<Vector3> NailPositions() {
    std::vector<Vector3> nails;
    for (int r = 0; r < 5; ++r) {
        const int count = r % 2 == 0 ? 8 : 7;
        const float x0 = r % 2 == 0 ? 1.45f : 1.2f;
        for (int k = 0; k < count; ++k) {
            nails.push_back({x0 - 0.43f * static_cast<float>(k), 4.0f - 0.4f * static_cast<float>(r), 2.7f});
        }
    }
    return nails;
}

// Fills layers of 15 columns by 16 rows, 240 balls each. Ball 499 gets column 4, row 1, layer 2
// and starts at (-0.66, 0.8, 1.62). The spacings exceed the diameter of 0.2, so no balls overlap
// at the start.
std::vector<Vector3> BallPositions(int count) {
    std::vector<Vector3> balls;
    for (int i = 0; balls.size() < static_cast<size_t>(count); ++i) {
        const int column = i % 15;
        const int row = (i / 15) % 16;
        const int layer = i / (15 * 16);
        balls.push_back({-1.54f + 0.22f * static_cast<float>(column),
                         0.3f + 0.25f * static_cast<float>(layer), 1.4f + 0.22f * static_cast<float>(row)});
    }
    return balls;
}

const Vector3 kBoardSize{3.5f, 0.3f, 2.0f};
constexpr float kBoardY = 0.15f;

/// The pusher board's stroke: 0.89 along z at 0.7/s, resting 0.2 s at each end.
class Stroke {
public:
    /// Advances one fixed step; returns the board's z.
    float Advance() {
        // The step that uses up the last of the rest still returns the old z; movement resumes on
        // the next one.
        if (mRest > 0.0f) {
            mRest -= kStep;
            return mZ;
        }
        mZ += (mForward ? 0.7f : -0.7f) * kStep;
        // Only the end ahead is tested, so a board that has just turned is not turned back at
        // once. z is not clamped: from -0.89 in steps of 0.014 the 64th step reaches about 0.006.
        if ((mForward && mZ >= 0.0f) || (!mForward && mZ <= -0.89f)) {
            mForward = !mForward;
            mRest = 0.2f;
        }
        return mZ;
    }

private:
    float mZ = -0.89f;
    bool mForward = true;
    float mRest = 0.0f;
};

// ---- Through the engine ----------------------------------------------------------------------------------

class Pusher : public engine::ComponentOf<Pusher> {
public:
    // Each call moves the stroke on by one step. BulletTable advances a Stroke of its own once per
    // Step, so both boards follow the same path.
    void FixedUpdate() override { GetTransform().SetPosition({0, kBoardY, mStroke.Advance()}); }

private:
    Stroke mStroke;
};

class EngineTable {
public:
    explicit EngineTable(int balls) {
        for (const Box& box : StaticBoxes()) {
            engine::SceneObject* o = mEngine.CreateObject("wall");
            o->GetTransform().SetPosition(box.center);
            o->AddComponent<engine::BoxCollider>()->SetSize(box.size);
        }
        engine::SceneObject* board = mEngine.CreateObject("board");
        board->GetTransform().SetPosition({0, kBoardY, -0.89f});
        board->AddComponent<engine::RigidBody>()->SetKinematic(true);
        board->AddComponent<engine::BoxCollider>()->SetSize(kBoardSize);
        board->AddComponent<Pusher>();
        for (const Vector3& at : NailPositions()) {
            engine::SceneObject* nail = mEngine.CreateObject("nail");
            nail->GetTransform().SetPosition(at);
            auto* pin = nail->AddComponent<engine::CylinderCollider>();
            pin->SetRadius(0.03f);
            pin->SetHeight(0.3f);
            pin->SetDirection(2);
        }
        // Balls are copies of an inactive template, as the ball pools make them.
        engine::SceneObject* ball = mEngine.CreateObject("smallball");
        ball->SetActive(false);
        auto* body = ball->AddComponent<engine::RigidBody>();
        body->SetMass(kBallMass);
        body->SetAngularDrag(kAngularDrag);
        auto* sphere = ball->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(kBallRadius);
        sphere->SetMaterial(kBallMaterial);
        for (const Vector3& at : BallPositions(balls)) {
            engine::SceneObject* copy = mEngine.Instantiate(*ball);
            // The copy gets its grid position before it is activated, so activation finds the ball
            // already in place.
            copy->GetTransform().SetPosition(at);
            copy->SetActive(true);
        }
    }
    void Step() { mEngine.RunFrame(kStep); }

private:
    engine::Engine mEngine;
};

// ---- Directly against Bullet, with the engine's settings -------------------------------------------------

float Damping(float drag) {
    // Bullet scales the angular velocity by (1 - damping)^dt in a step, so this value makes each
    // step divide it by 1 + drag * kStep. A drag of 0.05 gives 1 - 1.001^-50, about 0.0488, and a
    // drag of 0 gives 0.
    return static_cast<float>(1.0 - std::pow(1.0 + drag * kStep, -1.0 / kStep));
}

class BulletTable {
public:
    explicit BulletTable(int balls)
        : mDispatcher(&mConfig), mWorld(&mDispatcher, &mBroadphase, &mSolver, &mConfig) {
        // The dispatcher looks algorithms up by the ordered pair of shape types, so both orders
        // need an entry. The flag tells the second creator that the box comes first; without it
        // the box would be taken for the sphere.
        mBoxSphere.m_swapped = true;
        mDispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &mSphereBox);
        mDispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &mBoxSphere);
        mWorld.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounding boxes of active objects only, which leaves out the
        // walls, the nails and any sleeping balls.
        mWorld.setForceUpdateAllAabbs(false);

        for (const Box& box : StaticBoxes()) {
            const Vector3 h = box.size * 0.5f;
            auto* shape = Keep(new btBoxShape(btVector3(h.x, h.y, h.z)));
            // The margin is a fifth of the thinnest half extent, at most 0.04; for the shelf 0.2 *
            // 0.1 = 0.02. btBoxShape keeps its outer size when the margin changes.
            shape->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            AddStatic(shape, box.center);
        }
        {
            const Vector3 h = kBoardSize * 0.5f;
            auto* shape = Keep(new btBoxShape(btVector3(h.x, h.y, h.z)));
            // Bullet reads a kinematic body's pose from its motion state at each step and derives
            // from the change the velocity with which the board pushes the balls.
            mBoardMotion = std::make_unique<btDefaultMotionState>(Pose({0, kBoardY, -0.89f}));
            btRigidBody::btRigidBodyConstructionInfo info(0, mBoardMotion.get(), shape);
            info.m_friction = kStaticFriction;
            mBoard = Keep(new btRigidBody(info));
            mBoard->setCollisionFlags(mBoard->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // This must come before addRigidBody: with mass 0 the board also counts as static, and
            // adding a static body puts it to sleep unless deactivation is disabled. Bullet skips
            // the motion state of a sleeping body, so the board would stand still.
            mBoard->setActivationState(DISABLE_DEACTIVATION);
            mBoard->setFlags(mBoard->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            mWorld.addRigidBody(mBoard);
        }
        for (const Vector3& at : NailPositions()) {
            auto* shape = Keep(new btCylinderShapeZ(btVector3(0.03f, 0.03f, 0.15f)));
            shape->setMargin(0.2f * 0.03f);
            AddStatic(shape, at);
        }
        auto* ball = Keep(new btSphereShape(kBallRadius));
        btVector3 inertia(0, 0, 0);
        ball->calculateLocalInertia(kBallMass, inertia);
        btVector3 lo;
        btVector3 hi;
        ball->getAabb(btTransform::getIdentity(), lo, hi);
        // Half the sphere's bounding box, here the radius of 0.1. Swept tests therefore begin when
        // a ball moves more than 0.1 in a step, which is above 5 units a second at 0.02 s, and use
        // a sphere of 0.09.
        const float inner = 0.5f * (hi.x() - lo.x());
        for (const Vector3& at : BallPositions(balls)) {
            btRigidBody::btRigidBodyConstructionInfo info(kBallMass, nullptr, ball, inertia);
            info.m_startWorldTransform = Pose(at);
            info.m_angularDamping = Damping(kAngularDrag);
            info.m_linearSleepingThreshold = engine::PhysicsWorld::kLinearSleepThreshold;
            info.m_angularSleepingThreshold = engine::PhysicsWorld::kAngularSleepThreshold;
            info.m_friction = kBallMaterial.friction;
            info.m_restitution = kBallMaterial.bounciness;
            info.m_rollingFriction = kBallMaterial.rollingFriction;
            auto* body = Keep(new btRigidBody(info));
            body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            body->setCcdMotionThreshold(inner);
            body->setCcdSweptSphereRadius(0.9f * inner);
            mWorld.addRigidBody(body);
        }
    }
    // Members are destroyed in reverse order, the bodies before the world, and the world's
    // destructor visits the objects it still holds, so they are taken out first. Counting down
    // keeps the remaining indices valid as the array shrinks.
    ~BulletTable() {
        for (int i = mWorld.getNumCollisionObjects() - 1; i >= 0; --i) {
            mWorld.removeCollisionObject(mWorld.getCollisionObjectArray()[i]);
        }
    }
    BulletTable(const BulletTable&) = delete;
    BulletTable& operator=(const BulletTable&) = delete;

    void Step() {
        mBoardMotion->setWorldTransform(Pose({0, kBoardY, mStroke.Advance()}));
        // Zero substeps make Bullet take one step of exactly kStep instead of dividing the time
        // into steps of 1/60 s. The board's pose must be written before it to count in this step.
        mWorld.stepSimulation(kStep, 0);
    }

private:
    static btTransform Pose(const Vector3& p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }

    // Takes ownership, choosing the list at compile time, and returns the pointer with its own
    // type so that callers can go on configuring the object.
    template <class T> T* Keep(T* owned) {
        if constexpr (std::is_base_of_v<btCollisionShape, T>) {
            mShapes.emplace_back(owned);
        } else {
            mBodies.emplace_back(owned);
        }
        return owned;
    }

    // Mass 0 makes the body static. It has no motion state, so the start transform must be set
    // before the body is constructed.
    void AddStatic(btCollisionShape* shape, const Vector3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = Pose(at);
        info.m_friction = kStaticFriction;
        auto* body = Keep(new btRigidBody(info));
        mWorld.addRigidBody(body);
    }

    // The declaration order matters: the dispatcher is built from the configuration, and the world
    // keeps pointers to the members it is given, so it must follow them.
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher;
    btSphereBoxCollisionAlgorithm::CreateFunc mSphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc mBoxSphere;
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld;
    std::vector<std::unique_ptr<btCollisionShape>> mShapes;
    std::vector<std::unique_ptr<btRigidBody>> mBodies;
    std::unique_ptr<btDefaultMotionState> mBoardMotion;
    btRigidBody* mBoard = nullptr;
    Stroke mStroke;
};

// ---- Measuring -------------------------------------------------------------------------------------------

struct Result {
    double engineMicros = 0.0; // per fixed step
    double bulletMicros = 0.0;
};
// Filled by BM_PusherTable and read by main after the run. The ball count is the key, so rows
// print in ascending order and a repeated run replaces earlier figures.
std::map<int, Result> gResults;

template <class Table> double TimeSteps(Table& table, int steps) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        table.Step();
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_PusherTable(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    EngineTable ours(balls);
    BulletTable raw(balls);
    TimeSteps(ours, kWarmupSteps);
    TimeSteps(raw, kWarmupSteps);
    double oursTotal = 0.0;
    double rawTotal = 0.0;
    for (auto _ : state) {
        const double o = TimeSteps(ours, kBlockSteps);
        const double r = TimeSteps(raw, kBlockSteps);
        oursTotal += o;
        rawTotal += r;
        // The library's own time covers both tables together, converted from microseconds to
        // seconds; the counters below carry the separate figures.
        state.SetIterationTime((o + r) * 1e-6);
    }
    const double steps = static_cast<double>(state.iterations()) * kBlockSteps;
    Result& result = gResults[balls];
    result.engineMicros = oursTotal / steps;
    result.bulletMicros = rawTotal / steps;
    state.counters["engine_us_per_step"] = result.engineMicros;
    state.counters["bullet_us_per_step"] = result.bulletMicros;
    state.counters["ratio"] = result.engineMicros / result.bulletMicros;
}
// The fixed iteration count stops the library from searching for one by calling the function
// repeatedly, which would rebuild both tables each time. The 500 case must stay, because main
// looks it up.
BENCHMARK(BM_PusherTable)
    ->Arg(70)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(kBlocks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%8s %18s %18s %8s\n", "balls", "engine us/step", "bullet us/step", "ratio");
    for (const auto& [balls, r] : gResults) {
        std::printf("%8d %18.1f %18.1f %8.3f\n", balls, r.engineMicros, r.bulletMicros,
                    r.engineMicros / r.bulletMicros);
    }
    // A command-line filter can leave out the 500 case; the exit code of 1 then tells a script
    // that the ratio is absent.
    auto it = gResults.find(500);
    if (it == gResults.end()) {
        std::printf("overhead ratio at N=500: not measured\n");
        return 1;
    }
    std::printf("overhead ratio at N=500: %.2f\n", it->second.engineMicros / it->second.bulletMicros);
    return 0;
}
