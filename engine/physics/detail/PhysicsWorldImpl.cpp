#include "engine/physics/detail/PhysicsWorldImpl.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>

namespace engine {
namespace {

/// How far beyond an object's bounds sleeping bodies count as resting on it, in m: Bullet's
/// contact-breaking distance, within which resting contacts sit.
constexpr float kWakeReach = 0.02f;

uint64_t PairKey(int trigger, int other) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(trigger)) << 32) | static_cast<uint32_t>(other);
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::bit_cast<uint32_t>(a.x()) == std::bit_cast<uint32_t>(b.x()) &&
           std::bit_cast<uint32_t>(a.y()) == std::bit_cast<uint32_t>(b.y()) &&
           std::bit_cast<uint32_t>(a.z()) == std::bit_cast<uint32_t>(b.z());
}

/// Bit for bit, not by value: a pose that differs only in the sign of a zero is another input to Bullet,
/// and skipping it would change the run.
bool SamePose(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

bool Touching(const btManifoldArray& manifolds) {
    for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* manifold = manifolds[m];
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (manifold->getContactPoint(p).getDistance() < 0.0f) {
                return true;
            }
        }
    }
    return false;
}

/// Wakes every sleeping dynamic body whose bounds it is shown, except one.
class WakeSleepers : public btBroadphaseAabbCallback {
public:
    WakeSleepers(const btCollisionObject& except, PhysicsTrace& trace) : mExcept(&except), mTrace(&trace) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object != mExcept && object->getActivationState() == ISLAND_SLEEPING &&
            !object->isStaticOrKinematicObject()) {
            mTrace->Activate(*object);
            object->activate(true);
        }
        return true;
    }

private:
    const btCollisionObject* mExcept;
    PhysicsTrace* mTrace;
};

/// Calls OnTriggerEnter(other) on every component of `target` that is active and enabled when its turn
/// comes (an earlier one may deactivate the object).
void Deliver(SceneObject& target, Collider& other) {
    const auto& components = target.Components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* component = components[i].get();
        if (component->IsActiveAndEnabled()) {
            component->OnTriggerEnter(other);
        }
    }
}

} // namespace

PhysicsWorldImpl::PhysicsWorldImpl()
    : mConfig(std::make_unique<btDefaultCollisionConfiguration>()),
      mSphereBox(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      mBoxSphere(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      mDispatcher(std::make_unique<btCollisionDispatcher>(mConfig.get())),
      mGhostPairs(std::make_unique<btGhostPairCallback>()), mBroadphase(std::make_unique<btDbvtBroadphase>()),
      mSolver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      mWorld(std::make_unique<btDiscreteDynamicsWorld>(mDispatcher.get(), mBroadphase.get(), mSolver.get(),
                                                       mConfig.get())),
      mManifolds(std::make_unique<btManifoldArray>()) {
    // The dedicated sphere-box test gives balls on boxes one stable contact instead of GJK's jitter.
    mBoxSphere->m_swapped = true;
    mDispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, mSphereBox.get());
    mDispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, mBoxSphere.get());
    // Triggers are ghost objects: the callback keeps each one's list of overlapping objects, so finding
    // trigger entries costs per trigger overlap rather than per contact manifold in the world.
    mBroadphase->getOverlappingPairCache()->setInternalGhostPairCallback(mGhostPairs.get());
    mWorld->setGravity(ToBullet(PhysicsWorld::kDefaultGravity));
    // Static objects sleep, and colliders that code moves are awake only while it moves them, so Bullet
    // bounds each moved object once per step and sleeping objects cost nothing here.
    mWorld->setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    StopTrace();
    // Components remove their objects when they are disabled, which the engine does before it destroys its
    // services; anything left is taken out so that Bullet does not outlive-reference it.
    for (auto it = mBindings.rbegin(); it != mBindings.rend(); ++it) {
        mWorld->removeCollisionObject(it->object);
    }
}

// ---- Adding and removing objects ------------------------------------------------------------------------

PhysicsWorldImpl::Binding& PhysicsWorldImpl::Bind(btCollisionObject& object, Transform& transform,
                                                  const Vector3& offset, Motion motion, int& serial) {
    if (serial == 0) {
        serial = ++mNextSerial;
    }
    object.setUserIndex(static_cast<int>(mBindings.size()));
    object.setUserIndex2(serial);
    Binding& binding = mBindings.emplace_back();
    binding.object = &object;
    binding.transform = &transform;
    binding.stamp = transform.ChangeStamp();
    binding.scale = transform.LossyScale();
    binding.offset = offset;
    binding.motion = motion;
    return binding;
}

int PhysicsWorldImpl::AddBody(RigidBody& owner, btRigidBody& body, const Vector3& offset, Collider* primary,
                              int serial, float mass, const btVector3& inertia) {
    const Motion motion = body.isKinematicObject() ? Motion::Kinematic : Motion::Dynamic;
    Bind(body, owner.GetTransform(), offset, motion, serial).body = &owner;
    body.setUserPointer(primary);
    // Bullet's own filter for the kind of body; a body without a solid collider only moves and pairs with
    // nothing.
    const bool dynamic = motion == Motion::Dynamic;
    const int group =
        dynamic || primary == nullptr ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    const int mask = primary == nullptr ? 0
                     : dynamic          ? btBroadphaseProxy::AllFilter
                                        : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    mTrace.AddBody(body, group, mask, mass, inertia);
    mWorld->addRigidBody(&body, group, mask);
    return serial;
}

int PhysicsWorldImpl::AddStatic(Collider& owner, btCollisionObject& object, const Vector3& offset,
                                int serial) {
    Bind(object, owner.GetTransform(), offset, Motion::Static, serial).collider = &owner;
    object.setUserPointer(&owner);
    if (auto* ghost = btGhostObject::upcast(&object)) {
        ghost->setUserIndex3(static_cast<int>(mTriggers.size()));
        mTriggers.push_back(ghost);
    }
    // Like Bullet's own static bodies: asleep (so resting bodies against it cost nothing) and paired with
    // moving bodies only.
    object.setActivationState(ISLAND_SLEEPING);
    const int group = btBroadphaseProxy::StaticFilter;
    const int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    mTrace.AddObject(object, group, mask);
    mWorld->addCollisionObject(&object, group, mask);
    WakeBodiesTouching(object); // sleeping bodies it appeared in get pushed out
    return serial;
}

void PhysicsWorldImpl::Remove(btCollisionObject& object) {
    const int index = object.getUserIndex();
    if (index < 0 || static_cast<size_t>(index) >= mBindings.size() || mBindings[index].object != &object) {
        Log::Error("physics: an object that is not in the world cannot be removed");
        assert(false);
        return;
    }
    if (auto* ghost = btGhostObject::upcast(&object)) {
        const int slot = ghost->getUserIndex3();
        mTriggers[slot] = mTriggers.back();
        mTriggers[slot]->setUserIndex3(slot);
        mTriggers.pop_back();
        ghost->setUserIndex3(-1);
    }
    WakeBodiesTouching(object); // sleeping bodies that rested on it fall
    mTrace.Remove(object);
    mWorld->removeCollisionObject(&object);
    if (static_cast<size_t>(index) != mBindings.size() - 1) {
        mBindings[index] = mBindings.back();
        mBindings[index].object->setUserIndex(index);
    }
    mBindings.pop_back();
    object.setUserIndex(-1);
}

// ---- The step -----------------------------------------------------------------------------------------

void PhysicsWorldImpl::Step(float step) {
    PushMovedTransforms(true);
    // One internal step of exactly `step`: with the default arguments Bullet steps at 1/60 s and keeps the
    // remainder for later, which would drift from the engine's fixed clock.
    mTrace.Step(step);
    const auto start = std::chrono::steady_clock::now();
    mWorld->stepSimulation(step, 0);
    mBulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PullDynamicPoses();
    CollectTriggerEnters();
    DispatchTriggerEnters();
}

void PhysicsWorldImpl::ApplyMove(Binding& binding, uint64_t stamp) {
    binding.stamp = stamp;
    const Transform& transform = *binding.transform;
    if (transform.LossyScale() != binding.scale) {
        // Shapes are built at their world scale; the owner rebuilds them after the loop (it re-binds).
        mRebuilds.emplace_back(binding.body, binding.collider);
        return;
    }
    const btTransform pose = ToBulletPose(transform.Position(), transform.Rotation(), binding.offset);
    btCollisionObject* object = binding.object;
    switch (binding.motion) {
    case Motion::Static:
    case Motion::Moved:
        if (SamePose(pose, object->getWorldTransform())) {
            return;
        }
        if (binding.motion == Motion::Static) {
            // Bullet's kind for an object that code moves: its step bounds it while it is awake, and an
            // awake solid one wakes the sleeping bodies it touches. It gets no velocity, so it is still
            // teleported rather than pushing.
            const int flags = (object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT;
            mTrace.CollisionFlags(*object, flags);
            object->setCollisionFlags(flags);
            binding.motion = Motion::Moved;
        }
        if (!binding.moving) {
            mTrace.ActivationState(*object, ACTIVE_TAG);
            object->setActivationState(ACTIVE_TAG);
            binding.moving = true;
        }
        binding.pendingMove = true;
        // What it lands on at the new place the step wakes; what rested on it at the old place no longer
        // touches it by then, so the layer wakes that here.
        WakeBodiesTouching(*object);
        mTrace.MoveStatic(*object, pose);
        object->setWorldTransform(pose);
        object->setInterpolationWorldTransform(pose);
        break;
    case Motion::Kinematic: {
        // Bullet reads the pose from the motion state at the next step and derives the velocity of the
        // move from it, so the body pushes what it meets instead of jumping into it.
        // The motion state keeps the pose times its centre-of-mass offset, which is compared as kept.
        auto* motion =
            static_cast<btDefaultMotionState*>(static_cast<btRigidBody*>(object)->getMotionState());
        if (SamePose(pose * motion->m_centerOfMassOffset, motion->m_graphicsWorldTrans)) {
            return;
        }
        mTrace.MoveKinematic(*object, pose);
        motion->setWorldTransform(pose);
        break;
    }
    case Motion::Dynamic: {
        // Placed by code (a ball taken from a pool): a teleport that leaves no motion and no contacts of
        // the old place behind, even to the pose it has.
        auto* body = static_cast<btRigidBody*>(object);
        const btVector3 zero(0, 0, 0);
        WakeBodiesTouching(*body);
        mTrace.Teleport(*body, pose);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->setLinearVelocity(zero);
        body->setAngularVelocity(zero);
        body->setInterpolationLinearVelocity(zero);
        body->setInterpolationAngularVelocity(zero);
        if (body->getBroadphaseHandle() != nullptr) {
            mWorld->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                body->getBroadphaseHandle(), mWorld->getDispatcher());
        }
        mWorld->updateSingleAabb(body);
        body->activate(true);
        binding.awake = true;
        break;
    }
    }
}

void PhysicsWorldImpl::PushMovedTransforms(bool beforeStep) {
    for (Binding& binding : mBindings) {
        const uint64_t stamp = binding.transform->ChangeStamp();
        if (stamp != binding.stamp) {
            ApplyMove(binding, stamp);
        }
        if (beforeStep && binding.motion == Motion::Moved) {
            if (binding.pendingMove) {
                binding.pendingMove = false; // awake for this step, which bounds it
            } else if (binding.moving) {
                mTrace.ActivationState(*binding.object, ISLAND_SLEEPING);
                binding.object->setActivationState(ISLAND_SLEEPING);
                binding.moving = false;
            }
        }
    }
    RunRebuilds();
}

void PhysicsWorldImpl::BoundMovedColliders() {
    for (const Binding& binding : mBindings) {
        if (binding.motion == Motion::Moved && binding.pendingMove) {
            mTrace.UpdateBounds(*binding.object);
            mWorld->updateSingleAabb(binding.object);
        }
    }
}

void PhysicsWorldImpl::RunRebuilds() {
    if (mRebuilds.empty()) {
        return;
    }
    for (auto [body, collider] : mRebuilds) {
        if (body != nullptr) {
            body->RebuildBody();
        } else {
            collider->Rebuild();
        }
    }
    mRebuilds.clear();
}

void PhysicsWorldImpl::SyncIfMoved(btCollisionObject& object) {
    const int index = object.getUserIndex();
    if (index < 0 || static_cast<size_t>(index) >= mBindings.size()) {
        return;
    }
    Binding& binding = mBindings[index];
    const uint64_t stamp = binding.transform->ChangeStamp();
    if (stamp != binding.stamp) {
        ApplyMove(binding, stamp);
        RunRebuilds();
    }
}

void PhysicsWorldImpl::PullDynamicPoses() {
    for (Binding& binding : mBindings) {
        if (binding.motion != Motion::Dynamic) {
            continue;
        }
        const bool awake = binding.object->isActive();
        if (!awake && !binding.awake) {
            continue;
        }
        binding.awake = awake;
        const btTransform& pose = binding.object->getWorldTransform();
        const Quaternion rotation = FromBullet(pose.getRotation());
        Vector3 position = FromBullet(pose.getOrigin());
        if (binding.offset != Vector3::Zero()) {
            position -= rotation * binding.offset;
        }
        binding.transform->SetPositionAndRotation(position, rotation);
        binding.stamp = binding.transform->ChangeStamp();
    }
}

void PhysicsWorldImpl::CollectTriggerEnters() {
    mOverlaps.clear();
    mEnters.clear();
    btOverlappingPairCache* pairs = mWorld->getPairCache();
    for (btGhostObject* ghost : mTriggers) {
        const int count = ghost->getNumOverlappingObjects();
        for (int i = 0; i < count; ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            if (other->getUserPointer() == nullptr) {
                continue;
            }
            btBroadphasePair* pair =
                pairs->findPair(ghost->getBroadphaseHandle(), other->getBroadphaseHandle());
            if (pair == nullptr || pair->m_algorithm == nullptr) {
                continue;
            }
            mManifolds->resize(0);
            pair->m_algorithm->getAllContactManifolds(*mManifolds);
            if (!Touching(*mManifolds)) {
                continue;
            }
            const uint64_t key = PairKey(ghost->getUserIndex2(), other->getUserIndex2());
            mOverlaps.push_back(key);
            if (!std::binary_search(mPreviousOverlaps.begin(), mPreviousOverlaps.end(), key)) {
                mEnters.push_back({static_cast<Collider*>(ghost->getUserPointer()),
                                   static_cast<Collider*>(other->getUserPointer())});
            }
        }
    }
    std::sort(mOverlaps.begin(), mOverlaps.end());
    mPreviousOverlaps.swap(mOverlaps);
}

void PhysicsWorldImpl::DispatchTriggerEnters() {
    // Entries whose colliders left the world since the step (an earlier call-back pooled the ball) are
    // dropped; both sides of the others hear of it even if the first side's code deactivates the second.
    for (size_t i = 0; i < mEnters.size(); ++i) {
        Collider* trigger = mEnters[i].trigger.Get();
        Collider* other = mEnters[i].other.Get();
        if (trigger == nullptr || other == nullptr || !trigger->IsActiveAndEnabled() ||
            !other->IsActiveAndEnabled()) {
            continue;
        }
        Deliver(other->Object(), *trigger);
        Deliver(trigger->Object(), *other);
    }
    mEnters.clear();
}

void PhysicsWorldImpl::WakeBodiesTouching(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr || !object.hasContactResponse()) {
        return; // triggers and bodies without a shape hold nothing up
    }
    const btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
    WakeSleepers wake(object, mTrace);
    mBroadphase->aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, wake);
}

// ---- Settings -----------------------------------------------------------------------------------------

void PhysicsWorldImpl::SetGravity(const Vector3& gravity) {
    mTrace.WorldGravity(ToBullet(gravity));
    mWorld->setGravity(ToBullet(gravity));
    // Bullet re-reads gravity only for awake bodies; sleeping ones get it now so they fall when woken.
    for (const Binding& binding : mBindings) {
        if (binding.motion == Motion::Dynamic) {
            auto* body = static_cast<btRigidBody*>(binding.object);
            if ((body->getFlags() & BT_DISABLE_WORLD_GRAVITY) == 0) {
                mTrace.BodyGravity(*body, ToBullet(gravity));
                body->setGravity(ToBullet(gravity));
            }
        }
    }
}

Vector3 PhysicsWorldImpl::Gravity() const {
    return FromBullet(mWorld->getGravity());
}

int PhysicsWorldImpl::ObjectCount() const {
    return mWorld->getNumCollisionObjects();
}

// ---- Queries --------------------------------------------------------------------------------------------

bool PhysicsWorldImpl::Raycast(const Vector3& from, const Vector3& segment, RaycastHit& hit) {
    PushMovedTransforms(false);
    BoundMovedColliders();
    const btVector3 start = ToBullet(from);
    const btVector3 end = ToBullet(from + segment);
    btCollisionWorld::ClosestRayResultCallback closest(start, end);
    mWorld->rayTest(start, end, closest);
    const btCollisionObject* object = closest.m_collisionObject;
    if (!closest.hasHit() || object == nullptr) {
        return false;
    }
    const int index = object->getUserIndex();
    if (index < 0 || static_cast<size_t>(index) >= mBindings.size()) {
        return false;
    }
    hit.object = &mBindings[index].transform->Object();
    hit.collider = static_cast<Collider*>(object->getUserPointer());
    hit.point = FromBullet(closest.m_hitPointWorld);
    hit.normal = FromBullet(closest.m_hitNormalWorld.normalized());
    hit.distance = closest.m_closestHitFraction * segment.Length();
    return true;
}

bool PhysicsWorldImpl::StartTrace(const std::string& path) {
    return mTrace.Open(path, *mWorld);
}

void PhysicsWorldImpl::StopTrace() {
    mTrace.Close(*mWorld);
}

} // namespace engine
