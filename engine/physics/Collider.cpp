/*
 * Keeps an enabled collider present in the physics world, either as part of an active rigid body
 * on the same object or as a static Bullet object of its own. Join picks between the two by asking
 * AttachedRigidBody, and Leave undoes that choice; enabling, disabling and setting changes all go
 * through this pair. Shape builds the collision shape on demand and caches it in the runtime
 * state, which both forms share. A setting that affects the choice must therefore change between
 * Leave and Join, not before them.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/CollisionShape.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

void ApplyMaterial(const PhysicsMaterial& material, btCollisionObject& object) {
    object.setFriction(material.friction);
    object.setRestitution(material.bounciness);
    object.setRollingFriction(material.rollingFriction);
}

} // namespace

/// The Bullet side of a collider while it is enabled: its shape (also while it is part of a body) and,
/// standing on its own, its collision object.
struct Collider::Runtime {
    // Not owned; set in OnEnable and used whenever the standalone object is added or removed, so
    // it must still be alive then.
    PhysicsWorldImpl* world = nullptr;
    bool enabled = false; // between OnEnable and OnDisable
    bool leaving = false; // taking itself out of its body
    std::unique_ptr<CollisionShape> shape;
    Vector3 shapeScale;
    bool shapeDynamic = false;
    bool shapeDirty = true;
    std::unique_ptr<btCollisionObject> standalone;
    int serial = 0; // kept while enabled, so rebuilding the object keeps its trigger overlaps
};

Collider::Collider() = default;
// Copies the settings only: every field but mRuntime.
Collider::Collider(const Collider& other)
    : Component(other), mIsTrigger(other.mIsTrigger), mMaterial(other.mMaterial), mCenter(other.mCenter) {}

Collider::~Collider() {
    if (mRuntime && mRuntime->standalone) {
        DestroyStandalone();
    }
}

// ---- Settings -----------------------------------------------------------------------------------------

void Collider::SetTrigger(bool trigger) {
    if (trigger == mIsTrigger) {
        return;
    }
    // Leave has to run under the old flag: AttachedRigidBody returns null for a trigger, so
    // setting the flag first would leave the body holding this collider without being told to
    // rebuild.
    if (mRuntime && mRuntime->enabled) {
        Leave();
        mIsTrigger = trigger;
        Join();
    } else {
        mIsTrigger = trigger;
    }
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    mMaterial = material;
    Refresh();
}

void Collider::SetCenter(const Vector3& center) {
    mCenter = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Only marks the shape. The old one stays alive until Shape is next called, by which time
    // Refresh has removed any standalone object pointing at it.
    if (mRuntime) {
        mRuntime->shapeDirty = true;
    }
    Refresh();
}

RigidBody* Collider::AttachedRigidBody() const {
    if (mIsTrigger) {
        return nullptr;
    }
    RigidBody* body = Object().GetComponent<RigidBody>();
    // An inactive or departing body counts as none, so a Join at that moment makes the collider
    // standalone.
    if (body == nullptr || !body->IsActiveAndEnabled() || body->Leaving()) {
        return nullptr;
    }
    return body;
}

bool Collider::Leaving() const {
    return mRuntime && mRuntime->leaving;
}

bool Collider::Joined() const {
    return mRuntime && mRuntime->enabled;
}

bool Collider::Standalone() const {
    return mRuntime && mRuntime->standalone;
}

// Also true when no shape has been built yet.
bool Collider::ShapeDirty() const {
    return !mRuntime || !mRuntime->shape || mRuntime->shapeDirty;
}

// ---- Lifecycle ----------------------------------------------------------------------------------------

void Collider::OnEnable() {
    if (!mRuntime) {
        mRuntime = std::make_unique<Runtime>();
    }
    mRuntime->world = GetEngine().Service<PhysicsWorld>().mImpl.get();
    mRuntime->enabled = true;
    // Zero means no serial yet; AddStatic returns the one that later rebuilds pass back in.
    mRuntime->serial = 0;
    Join();
}

void Collider::OnDisable() {
    if (!mRuntime || !mRuntime->enabled) {
        return;
    }
    // When the whole object goes (deactivated or destroyed) its body goes too; only a collider leaving a
    // body that stays needs the body rebuilt.
    if (mRuntime->standalone || (Object().ActiveInHierarchy() && !Object().IsDestroyed())) {
        Leave();
    }
    mRuntime->enabled = false;
}

void Collider::Refresh() {
    if (!mRuntime || !mRuntime->enabled) {
        return;
    }
    Leave();
    Join();
}

void Collider::Leave() {
    if (mRuntime->standalone) {
        DestroyStandalone();
        return;
    }
    if (RigidBody* body = AttachedRigidBody()) {
        // Leaving() is true only during this call, which lets the body tell a departing collider
        // from one that stays.
        mRuntime->leaving = true;
        body->CollidersChanged();
        mRuntime->leaving = false;
    }
}

void Collider::Join() {
    if (RigidBody* body = AttachedRigidBody()) {
        // A body enabled after this collider collects it itself.
        body->CollidersChanged();
    } else {
        CreateStandalone();
    }
}

// Recreates a standalone object from the current transform and settings, and does nothing for a
// collider inside a body. The cached shape is reused unless the scale changed or it was marked
// dirty.
void Collider::Rebuild() {
    if (mRuntime && mRuntime->standalone) {
        DestroyStandalone();
        CreateStandalone();
    }
}

// ---- Bullet objects -----------------------------------------------------------------------------------

CollisionShape& Collider::Shape(const Vector3& scale, bool dynamic) {
    // Can be reached before OnEnable; the state made here has enabled false, so Joined() still
    // reports false.
    if (!mRuntime) {
        mRuntime = std::make_unique<Runtime>();
    }
    Runtime& rt = *mRuntime;
    // Scale and the dynamic flag are part of the cache key: asking for scale (2, 1, 1) after (1,
    // 1, 1) builds a new shape. That destroys the previous one, so references to it end here.
    if (!rt.shape || rt.shapeDirty || rt.shapeScale != scale || rt.shapeDynamic != dynamic) {
        rt.shape = CreateShape(scale, dynamic);
        rt.shapeScale = scale;
        rt.shapeDynamic = dynamic;
        rt.shapeDirty = false;
    }
    return *rt.shape;
}

void Collider::CreateStandalone() {
    Runtime& rt = *mRuntime;
    if (rt.standalone) {
        return;
    }
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    // The centre is scaled per axis: centre (1, 0, 0) under scale (2, 1, 1) gives offset (2, 0,
    // 0).
    const Vector3 offset = Vector3::Scale(mCenter, scale);
    std::unique_ptr<btCollisionObject> object;
    if (mIsTrigger) {
        object = std::make_unique<btGhostObject>();
        // Triggers report overlaps but push nothing, hence no contact response.
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    object->setCollisionShape(Shape(scale, false).Bullet());
    const btTransform pose = ToBulletPose(transform.Position(), transform.Rotation(), offset);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    ApplyMaterial(mMaterial, *object);
    rt.serial = rt.world->AddStatic(*this, *object, offset, rt.serial);
    rt.standalone = std::move(object);
}

void Collider::DestroyStandalone() {
    Runtime& rt = *mRuntime;
    // The world must drop the object before it is freed, because Bullet keeps only a raw pointer
    // to it. The serial is left alone for the next CreateStandalone.
    rt.world->Remove(*rt.standalone);
    rt.standalone.reset();
}

} // namespace engine
