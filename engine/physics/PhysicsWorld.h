#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"
#include "engine/base/Handle.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class btBroadphaseInterface;
class btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostObject;
class btGhostPairCallback;
class btPersistentManifold;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
template <typename T> class btAlignedObjectArray;

namespace engine {

class Collider;
class Engine;
class RigidBody;
class Transform;

/// The engine's Bullet world: one per engine, created on first use through engine.Service<PhysicsWorld>()
/// (the physics components do that themselves). Each fixed step it pushes transforms that code moved into
/// Bullet, steps Bullet once by exactly the fixed step, writes the poses of moving dynamic bodies back to
/// their transforms, and then calls OnTriggerEnter on every component of both objects of each trigger
/// entry that began in the step. No game code runs inside Bullet. Main thread only.
class PhysicsWorld : public EngineService, public EngineModule {
public:
    /// Bodies slower than these for two seconds fall asleep (m/s, rad/s).
    static constexpr float kLinearSleepThreshold = 0.05f;
    static constexpr float kAngularSleepThreshold = 0.5f;
    /// Gravity of a new world, in m/s².
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    FramePhases Phases() const override { return {FramePhase::FixedStep}; }
    /// One physics step of `step` seconds (the engine calls it after every FixedUpdate pass).
    void OnFixedStep(float step) override;

    /// Gravity for every body that uses it, in m/s².
    void SetGravity(const Vector3& gravity);
    Vector3 Gravity() const;
    /// Number of collision objects in the world: rigid bodies plus colliders standing on their own.
    int ObjectCount() const;
    /// The underlying Bullet world, for queries the engine does not wrap. Do not add or remove objects.
    btDiscreteDynamicsWorld& BulletWorld() { return *mWorld; }

private:
    friend class Collider;
    friend class RigidBody;

    enum class Motion : uint8_t { Static, Kinematic, Dynamic };

    /// One collision object of the world and the transform it follows or drives. The object's user index
    /// is its position in mBindings, user index 2 its serial (pairs are keyed by serials, never by
    /// addresses, so that runs repeat exactly), user index 3 its position in mTriggers, and its user pointer
    /// the Collider that trigger entries report for it.
    struct Binding {
        btCollisionObject* object = nullptr;
        Transform* transform = nullptr;
        RigidBody* body = nullptr;    // the owner when the object is a rigid body
        Collider* collider = nullptr; // the owner when the object is a collider on its own
        uint64_t stamp = 0;           // the transform's change stamp that Bullet has seen
        Vector3 scale;                // the world scale the shape was built for
        Vector3 offset; // the Bullet origin's offset from the object's origin, in its rotated frame
        Motion motion = Motion::Static;
        bool awake = true; // awake after the previous step (so the pose of falling asleep is written)
    };

    struct TriggerEnter {
        Handle<Collider> trigger;
        Handle<Collider> other;
    };

    /// Adds a kinematic or dynamic body owned by `owner`; `primary` is the collider reported for it (may be
    /// null). `serial` 0 draws a new serial; a rebuilt body passes its old one so overlaps carry over.
    /// Returns the serial.
    int AddBody(RigidBody& owner, btRigidBody& body, const Vector3& offset, Collider* primary, int serial);
    /// Adds a static collision object (a trigger when it is a btGhostObject) owned by `owner`.
    int AddStatic(Collider& owner, btCollisionObject& object, const Vector3& offset, int serial);
    /// Removes an object added by AddBody or AddStatic.
    void Remove(btCollisionObject& object);
    /// Pushes a move by code of this object's transform into Bullet now, if there is one.
    void SyncIfMoved(btCollisionObject& object);

    /// Wakes the sleeping dynamic bodies whose bounds touch solid `object`'s: a support that moves, appears
    /// or leaves touches nothing that sleeps, so Bullet alone would leave them hanging in the air.
    void WakeBodiesTouching(const btCollisionObject& object);
    /// Enters the object in mBindings and its user indices; a serial of 0 is replaced by a new one.
    Binding& Bind(btCollisionObject& object, Transform& transform, const Vector3& offset, Motion motion,
                  int& serial);
    void ApplyMove(Binding& binding, uint64_t stamp);
    void PushMovedTransforms();
    void RunRebuilds();
    void PullDynamicPoses();
    void CollectTriggerEnters();
    void DispatchTriggerEnters();

    // Declared in construction order; destroyed in reverse (the world before what it uses).
    std::unique_ptr<btDefaultCollisionConfiguration> mConfig;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> mSphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> mBoxSphere;
    std::unique_ptr<btCollisionDispatcher> mDispatcher;
    std::unique_ptr<btGhostPairCallback> mGhostPairs;
    std::unique_ptr<btBroadphaseInterface> mBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
    std::unique_ptr<btDiscreteDynamicsWorld> mWorld;

    std::vector<Binding> mBindings;
    std::vector<btGhostObject*> mTriggers;
    int mNextSerial = 0;

    // Per-step scratch, kept to reuse its memory.
    std::vector<std::pair<RigidBody*, Collider*>> mRebuilds; // owners whose shapes need the new scale
    std::vector<uint64_t> mOverlaps;                         // trigger pairs touching after this step, sorted
    std::vector<uint64_t> mPreviousOverlaps;                 // the same after the step before
    std::vector<TriggerEnter> mEnters;
    std::unique_ptr<btAlignedObjectArray<btPersistentManifold*>> mManifolds;
};

} // namespace engine
