#pragma once

#include "engine/base/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/PhysicsTrace.h"

#include <cstdint>
#include <memory>
#include <string>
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
class btVector3;
template <typename T> class btAlignedObjectArray;

namespace engine {

class Collider;
class RigidBody;
class Transform;
struct RaycastHit;

/// The Bullet side of PhysicsWorld: the Bullet world, the bindings of its objects to transforms and the
/// trigger bookkeeping. Colliders and rigid bodies add and remove their Bullet objects here.
class PhysicsWorldImpl {
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    /// One physics step of exactly `step` seconds, trigger entries delivered after it.
    void Step(float step);
    double BulletSeconds() const { return mBulletSeconds; }
    void SetGravity(const Vector3& gravity);
    Vector3 Gravity() const;
    int ObjectCount() const;
    /// The nearest object along the segment from `from` over `segment` into `hit`; false when none. Moves
    /// by code are pushed into Bullet first so that the query sees the objects where the scene has them.
    bool Raycast(const Vector3& from, const Vector3& segment, RaycastHit& hit);
    /// Starts writing the world's trace to `path` (see PhysicsTrace); false when it cannot.
    bool StartTrace(const std::string& path);
    /// Ends the trace with every object's pose.
    void StopTrace();
    /// Where code that changes a Bullet object says what it did, for the trace.
    PhysicsTrace& Trace() { return mTrace; }
    const PhysicsTrace& Trace() const { return mTrace; }

    /// Adds a kinematic or dynamic body owned by `owner`; `primary` is the collider reported for it (may be
    /// null). `serial` 0 draws a new serial; a rebuilt body passes its old one so overlaps carry over.
    /// Returns the serial. `mass` and `inertia` are what the body was built with.
    int AddBody(RigidBody& owner, btRigidBody& body, const Vector3& offset, Collider* primary, int serial,
                float mass, const btVector3& inertia);
    /// Adds a static collision object (a trigger when it is a btGhostObject) owned by `owner`.
    int AddStatic(Collider& owner, btCollisionObject& object, const Vector3& offset, int serial);
    /// Removes an object added by AddBody or AddStatic.
    void Remove(btCollisionObject& object);
    /// Pushes a move by code of this object's transform into Bullet now, if there is one.
    void SyncIfMoved(btCollisionObject& object);

private:
    /// Static: a collider on its own that code has not moved. Moved: one that code moved, kept as a
    /// kinematic collision object (Bullet bounds it in its step while it is awake, and it is awake while
    /// code moves it). Kinematic and Dynamic: rigid bodies.
    enum class Motion : uint8_t { Static, Moved, Kinematic, Dynamic };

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
        // Moved: awake in Bullet (code moved it for this step or the one before), and moved since the
        // last step.
        bool moving = false;
        bool pendingMove = false;
    };

    struct TriggerEnter {
        Handle<Collider> trigger;
        Handle<Collider> other;
    };

    /// Wakes the sleeping dynamic bodies whose bounds touch solid `object`'s: a support that moves, appears
    /// or leaves touches nothing that sleeps, so Bullet alone would leave them hanging in the air.
    void WakeBodiesTouching(const btCollisionObject& object);
    /// Enters the object in mBindings and its user indices; a serial of 0 is replaced by a new one.
    Binding& Bind(btCollisionObject& object, Transform& transform, const Vector3& offset, Motion motion,
                  int& serial);
    /// Takes a move by code into Bullet. A pose that is already Bullet's changes nothing; a collider on its
    /// own becomes a kinematic object at its first move, whose new bounds the next step computes.
    void ApplyMove(Binding& binding, uint64_t stamp);
    /// Takes every move by code into Bullet. Before a step (`beforeStep`), colliders that code moved
    /// before the previous step and not since go back to sleep, so that they cost nothing and keep nothing
    /// awake.
    void PushMovedTransforms(bool beforeStep);
    /// Bounds the moved colliders now, for a query between steps.
    void BoundMovedColliders();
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
    double mBulletSeconds = 0.0;
    PhysicsTrace mTrace;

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
