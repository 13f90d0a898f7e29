/*
 * Keeps a Bullet body in line with the component's settings while it is enabled. OnEnable finds
 * the world and CreateBody builds the body from the settings, the transform and the solid
 * colliders; DestroyBody takes it out again. Setters store their value even without a body and
 * patch a live one, while a change of kinematic state or of colliders goes through RebuildBody.
 * Velocity and force calls first sync a pending move of the transform. Changes to a live body are
 * written to the world's trace just before Bullet gets them, so the two must stay paired and in
 * the same order.
 */
#include "engine/physics/RigidBody.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/CollisionShape.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Bullet's damping d scales velocity by (1 - d)^dt; this d makes one fixed step divide it by (1 + drag·dt).
float BulletDamping(float drag) {
    if (drag <= 0.0f) {
        return 0.0f;
    }
    // Solves (1 - d)^dt = 1 / (1 + drag·dt) for d. With a step of 0.02 s, for example, drag 1
    // gives d = 1 - 1.02^-50, about 0.63, and 0.37^0.02 is about 1 / 1.02 again.
    const double dt = Clock::kFixedStep;
    return static_cast<float>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
}

/// The radius of the largest ball that fits the shape's bounds: the distance a body may move in one step
/// before it could pass through a thin wall.
float InnerRadius(const btCollisionShape& shape) {
    btVector3 lo;
    btVector3 hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    // Half the box's size on each axis; the smallest one counts. Bounds of 2 x 1 x 0.2 give 0.1.
    const btVector3 half = (hi - lo) * 0.5f;
    return std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
}

// Logs a bad argument and asserts. Where asserts are compiled out, the false result makes the
// setter return with its old value kept.
bool CheckArgument(bool ok, const char* message) {
    if (!ok) {
        Log::Error(std::string("RigidBody: ") + message);
        assert(false && "bad RigidBody argument");
    }
    return ok;
}

} // namespace

/// The Bullet side of a rigid body while it is in the world.
struct RigidBody::Runtime {
    // Not owned; OnEnable sets it before CreateBody needs it.
    PhysicsWorldImpl* world = nullptr;
    bool leaving = false; // taking itself out of the world while its colliders stay
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultMotionState> motion; // kinematic bodies: the pose code gave the transform
    // With a single collider this stays null and the body uses the shape that the collider hands
    // out.
    std::unique_ptr<btCollisionShape> ownShape;   // the compound of several colliders, or none
    std::vector<Collider*> colliders;             // the solid colliders in the shape, first is the primary
    // What AddBody returned last. A rebuild passes it back in, while OnEnable starts again from 0.
    int serial = 0;
};

RigidBody::RigidBody() = default;
// Copies the settings only: every field but mRuntime.
RigidBody::RigidBody(const RigidBody& other)
    : ComponentOf<RigidBody>(other), mMass(other.mMass), mDrag(other.mDrag), mAngularDrag(other.mAngularDrag),
      mIsKinematic(other.mIsKinematic), mUseGravity(other.mUseGravity) {}

// Takes a body that is still in the world out before its memory goes; after OnDisable there is
// none left and DestroyBody returns at once.
RigidBody::~RigidBody() {
    if (mRuntime) {
        DestroyBody();
    }
}

// ---- Settings -----------------------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
    if (!CheckArgument(mass > 0.0f && std::isfinite(mass), "mass must be a positive number")) {
        return;
    }
    mMass = mass;
    // A kinematic body has mass 0 in Bullet, so the new mass is only stored and takes effect when
    // CreateBody next builds a dynamic body.
    if (InWorld() && !mIsKinematic) {
        btRigidBody& body = *mRuntime->body;
        btVector3 inertia(0, 0, 0);
        // Bullet's empty shape cannot compute an inertia, so it stays zero, which Bullet takes as
        // a body that torques do not turn.
        if (body.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        mRuntime->world->Trace().MassProps(body, mass, inertia);
        body.setMassProps(mass, inertia); // rescales the body's gravity force too
        // setMassProps changes only the local inertia; the world-space tensor has to be derived
        // from it again.
        body.updateInertiaTensor();
    }
}

void RigidBody::SetDrag(float drag) {
    if (!CheckArgument(drag >= 0.0f && std::isfinite(drag), "drag must not be negative")) {
        return;
    }
    mDrag = drag;
    if (InWorld()) {
        SetBulletDamping();
    }
}

void RigidBody::SetAngularDrag(float drag) {
    if (!CheckArgument(drag >= 0.0f && std::isfinite(drag), "angular drag must not be negative")) {
        return;
    }
    mAngularDrag = drag;
    if (InWorld()) {
        SetBulletDamping();
    }
}

// Bullet sets both dampings in one call, so a change of either drag sends the two together. Needs
// a live body, which the callers check.
void RigidBody::SetBulletDamping() {
    const float linear = BulletDamping(mDrag);
    const float angular = BulletDamping(mAngularDrag);
    mRuntime->world->Trace().Damping(*mRuntime->body, linear, angular);
    mRuntime->body->setDamping(linear, angular);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == mIsKinematic) {
        return;
    }
    mIsKinematic = kinematic;
    // Mass, motion state, collision flags and shape all depend on the kinematic setting, so the
    // body is made anew rather than patched.
    RebuildBody();
}

void RigidBody::SetUseGravity(bool useGravity) {
    mUseGravity = useGravity;
    if (!InWorld() || mIsKinematic) {
        return;
    }
    btRigidBody& body = *mRuntime->body;
    PhysicsTrace& trace = mRuntime->world->Trace();
    // The flag keeps a later change of the world's gravity away from this body. It does not clear
    // the gravity the body already holds, which is why setGravity follows.
    const int flags =
        useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY;
    const btVector3 gravity = useGravity ? ToBullet(mRuntime->world->Gravity()) : btVector3(0, 0, 0);
    trace.Flags(body, flags);
    body.setFlags(flags);
    trace.BodyGravity(body, gravity);
    body.setGravity(gravity);
    trace.Activate(body);
    // A sleeping body would otherwise hang where it is after gravity is switched on.
    body.activate(true);
}

// ---- Motion -------------------------------------------------------------------------------------------

bool RigidBody::InWorld() const {
    // Both tests are needed: the Runtime stays after OnDisable, when only its body is gone.
    return mRuntime && mRuntime->body;
}

bool RigidBody::Leaving() const {
    return mRuntime && mRuntime->leaving;
}

void RigidBody::SyncPendingMove() const {
    if (InWorld()) {
        mRuntime->world->SyncIfMoved(*mRuntime->body);
    }
}

Vector3 RigidBody::Velocity() const {
    if (!InWorld()) {
        return {};
    }
    // Placing a dynamic body by code clears its velocity, so without the sync this would return
    // the speed it had at the old place.
    SyncPendingMove();
    return FromBullet(mRuntime->body->getLinearVelocity());
}

void RigidBody::SetVelocity(const Vector3& velocity) {
    if (!InWorld() || mIsKinematic) {
        return;
    }
    // Must come before the velocity is set: a move synced afterwards would clear it again.
    SyncPendingMove();
    PhysicsTrace& trace = mRuntime->world->Trace();
    trace.LinearVelocity(*mRuntime->body, ToBullet(velocity));
    mRuntime->body->setLinearVelocity(ToBullet(velocity));
    trace.Activate(*mRuntime->body);
    mRuntime->body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
    if (!InWorld()) {
        return {};
    }
    SyncPendingMove();
    return FromBullet(mRuntime->body->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const Vector3& velocity) {
    if (!InWorld() || mIsKinematic) {
        return;
    }
    SyncPendingMove();
    PhysicsTrace& trace = mRuntime->world->Trace();
    trace.AngularVelocity(*mRuntime->body, ToBullet(velocity));
    mRuntime->body->setAngularVelocity(ToBullet(velocity));
    trace.Activate(*mRuntime->body);
    mRuntime->body->activate(true);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!InWorld() || mIsKinematic) {
        return;
    }
    SyncPendingMove();
    btRigidBody& body = *mRuntime->body;
    PhysicsTrace& trace = mRuntime->world->Trace();
    const btVector3 f = ToBullet(force);
    switch (mode) {
    case ForceMode::Force:
        // Bullet adds total force · dt / m in the next step and clears it after.
        trace.CentralForce(body, f);
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // The factor mMass cancels Bullet's division by the mass.
        trace.CentralForce(body, f * mMass);
        body.applyCentralForce(f * mMass);
        break;
    case ForceMode::Impulse:
        trace.CentralImpulse(body, f);
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange: {
        // Added to the present velocity, since setLinearVelocity replaces it.
        const btVector3 velocity = body.getLinearVelocity() + f;
        trace.LinearVelocity(body, velocity);
        body.setLinearVelocity(velocity);
        break;
    }
    }
    trace.Activate(body);
    body.activate(true);
}

void RigidBody::Sleep() {
    if (!InWorld() || mIsKinematic) {
        return;
    }
    SyncPendingMove();
    btRigidBody& body = *mRuntime->body;
    PhysicsTrace& trace = mRuntime->world->Trace();
    const btVector3 zero(0, 0, 0);
    trace.LinearVelocity(body, zero);
    // Sleeping alone would leave the velocities stored, and the body would go on with them when
    // woken.
    body.setLinearVelocity(zero);
    trace.AngularVelocity(body, zero);
    body.setAngularVelocity(zero);
    trace.ActivationState(body, ISLAND_SLEEPING);
    body.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // Kinematic bodies need no exception: Bullet leaves the state DISABLE_DEACTIVATION, which they
    // have, as it is.
    if (InWorld()) {
        mRuntime->world->Trace().Activate(*mRuntime->body);
        mRuntime->body->activate(true);
    }
}

bool RigidBody::IsSleeping() const {
    return InWorld() && mRuntime->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- Lifecycle ----------------------------------------------------------------------------------------

void RigidBody::OnEnable() {
    if (!mRuntime) {
        mRuntime = std::make_unique<Runtime>();
    }
    mRuntime->world = GetEngine().Service<PhysicsWorld>().mImpl.get();
    // Only enabling resets this. RebuildBody calls CreateBody directly and so keeps the number.
    mRuntime->serial = 0;
    CreateBody();
}

void RigidBody::OnDisable() {
    if (!InWorld()) {
        return;
    }
    // A copy, because DestroyBody empties the list and the colliders are still needed below.
    std::vector<Collider*> colliders = mRuntime->colliders;
    DestroyBody();
    // The body alone goes (disabled or destroyed): its colliders stay behind as static ones.
    if (Object().ActiveInHierarchy() && !Object().IsDestroyed()) {
        // Set just for these Join calls. The body is already gone by then, so InWorld() is false
        // as well.
        mRuntime->leaving = true;
        for (Collider* collider : colliders) {
            if (collider->Joined()) {
                collider->Join();
            }
        }
        mRuntime->leaving = false;
    }
}

// Needs mRuntime with its world set and no body in it. The shape, offset and mass are worked out
// first, then the body is built and its flags set, and only then does it enter the world.
void RigidBody::CreateBody() {
    Runtime& rt = *mRuntime;
    rt.colliders.clear();
    for (const auto& component : Object().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        // CollidersChanged uses the same test in the same component order. The two must agree, or
        // its comparison would find a difference each time and rebuild the body for nothing.
        if (collider != nullptr && !collider->IsTrigger() && collider->IsActiveAndEnabled() &&
            !collider->Leaving()) {
            // Otherwise the collider would be in the world twice, once by itself and once as part
            // of this body.
            if (collider->Standalone()) {
                collider->DestroyStandalone(); // a body added to an object that already had colliders
            }
            rt.colliders.push_back(collider);
        }
    }

    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    const bool dynamic = !mIsKinematic;
    btCollisionShape* shape = nullptr;
    Vector3 offset;
    // Without solid colliders there is still a body, which gravity and forces can move.
    if (rt.colliders.empty()) {
        rt.ownShape = std::make_unique<btEmptyShape>();
        shape = rt.ownShape.get();
    } else if (rt.colliders.size() == 1) {
        // One collider: the body's origin sits at its centre, so the centre of mass is the shape's.
        shape = rt.colliders.front()->Shape(scale, dynamic).Bullet();
        // A centre of (0, 1, 0) on an object scaled by 2 gives an offset of (0, 2, 0), before
        // rotation.
        offset = Vector3::Scale(rt.colliders.front()->Center(), scale);
    } else {
        // Here the offset is left alone and the body's origin stays at the object's, with each
        // child shifted by its own scaled centre. Bullet's compound only points to its children,
        // so the colliders' shapes must outlive it.
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rt.colliders.size()));
        for (Collider* collider : rt.colliders) {
            btTransform local = btTransform::getIdentity();
            local.setOrigin(ToBullet(Vector3::Scale(collider->Center(), scale)));
            compound->addChildShape(local, collider->Shape(scale, dynamic).Bullet());
        }
        rt.ownShape = std::move(compound);
        shape = rt.ownShape.get();
    }

    const btTransform pose = ToBulletPose(transform.Position(), transform.Rotation(), offset);
    // Bullet takes mass 0 as a body that forces and contacts cannot move.
    const float mass = dynamic ? mMass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        shape->calculateLocalInertia(mass, inertia);
    }
    if (!dynamic) {
        // Bullet reads a kinematic body's pose from its motion state in each step. A dynamic body
        // gets none, and its start pose comes from m_startWorldTransform below.
        rt.motion = std::make_unique<btDefaultMotionState>(pose);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, rt.motion.get(), shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_linearDamping = BulletDamping(mDrag);
    info.m_angularDamping = BulletDamping(mAngularDrag);
    info.m_linearSleepingThreshold = PhysicsWorld::kLinearSleepThreshold;
    info.m_angularSleepingThreshold = PhysicsWorld::kAngularSleepThreshold;
    // A body has one material, so with several colliders the first one's counts for all.
    const PhysicsMaterial material =
        rt.colliders.empty() ? PhysicsMaterial{} : rt.colliders.front()->Material();
    info.m_friction = material.friction;
    info.m_restitution = material.bounciness;
    info.m_rollingFriction = material.rollingFriction;
    rt.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *rt.body;

    // The implicit gyroscopic term makes spinning balls drift and costs a solve per body; balls do without.
    int flags = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (!mUseGravity) {
        // Set before AddBody, because Bullet gives a dynamic body the world's gravity on adding it
        // unless this flag is there.
        flags |= BT_DISABLE_WORLD_GRAVITY;
    }
    body.setFlags(flags);
    if (dynamic) {
        const float inner = InnerRadius(*shape);
        if (inner > 0.0f) {
            // Bullet sweeps a sphere along the path when a step moves the body farther than the
            // threshold. An inner radius of 0.5 gives a threshold of 0.5 and a sphere of 0.45,
            // which stays inside the shape.
            body.setCcdMotionThreshold(inner);
            body.setCcdSweptSphereRadius(0.9f * inner);
        }
    } else {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips sleeping bodies when it updates kinematic poses, so this one must not fall
        // asleep.
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    if (rt.colliders.empty()) {
        // The empty shape is there only because Bullet needs one; it must not push anything.
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    rt.serial = rt.world->AddBody(*this, body, offset, rt.colliders.empty() ? nullptr : rt.colliders.front(),
                                  rt.serial, mass, inertia);
}

void RigidBody::DestroyBody() {
    Runtime& rt = *mRuntime;
    if (!rt.body) {
        return;
    }
    // The order matters: the world points to the body, and the body to its motion state and shape,
    // so each goes before what it points to.
    rt.world->Remove(*rt.body);
    rt.body.reset();
    rt.motion.reset();
    rt.ownShape.reset();
    rt.colliders.clear();
}

void RigidBody::RebuildBody() {
    if (!InWorld()) {
        return;
    }
    btRigidBody& old = *mRuntime->body;
    // Asked of the old body, because SetKinematic has already changed mIsKinematic when it calls
    // this.
    const bool wasDynamic = !old.isKinematicObject();
    const btVector3 linear = old.getLinearVelocity();
    const btVector3 angular = old.getAngularVelocity();
    DestroyBody();
    CreateBody();
    // The motion carries over only from dynamic to dynamic; a body that was or becomes kinematic
    // does not take the old velocities. The pose needs no copy, as CreateBody reads it from the
    // transform.
    if (wasDynamic && !mIsKinematic) {
        btRigidBody& body = *mRuntime->body;
        PhysicsTrace& trace = mRuntime->world->Trace();
        trace.LinearVelocity(body, linear);
        body.setLinearVelocity(linear);
        trace.AngularVelocity(body, angular);
        body.setAngularVelocity(angular);
    }
}

void RigidBody::CollidersChanged() {
    if (!InWorld()) {
        return; // not enabled yet: it collects the colliders when it is
    }
    std::vector<Collider*> now;
    for (const auto& component : Object().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider != nullptr && !collider->IsTrigger() && collider->IsActiveAndEnabled() &&
            !collider->Leaving()) {
            now.push_back(collider);
        }
    }
    // Compares pointers in order, so a collider added, removed or moved in the list counts as a
    // change. The loop then catches a shape that changed while the list stayed the same.
    bool dirty = now != mRuntime->colliders;
    for (Collider* collider : now) {
        dirty = dirty || collider->ShapeDirty();
    }
    // Rebuilding only on a real change spares the body leaving and re-entering the world.
    if (dirty) {
        RebuildBody();
    }
}

} // namespace engine
