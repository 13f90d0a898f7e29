#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

class CollisionShape;
class PhysicsWorldImpl;
class RigidBody;

/// How a collider's surface behaves in contacts. Bullet combines the values of two touching objects by
/// multiplying them.
struct PhysicsMaterial {
    /// Coulomb friction coefficient (0: ice).
    float friction = 0.6f;
    /// Restitution (0: no bounce, 1: elastic).
    float bounciness = 0.0f;
    /// Resistance to rolling, as a length-free coefficient like friction (0: none).
    float rollingFriction = 0.0f;
};

/// Base of the collider components (sphere, box, capsule, cylinder, mesh). A solid collider on an object
/// that carries an enabled RigidBody is part of that body's shape. Every other collider — each trigger, and
/// solid colliders on objects without a rigid body — is a static collision object of its own that follows
/// its object's transform when code moves it (teleported: put a kinematic RigidBody on parts that must
/// push). Once code moves it, it is kept as a kinematic collision object, awake in the steps it is moved
/// for: Bullet bounds it in its step, and a solid one wakes the sleeping bodies it meets and those that
/// rested on it. A pose write that leaves it where it is changes nothing. Shapes take the object's world
/// scale and are rebuilt when it changes. A trigger does not block
/// and reports OnTriggerEnter(other) to both objects when a dynamic body starts touching it; tags are the
/// objects' own (other.Object().CompareTag("ground")).
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return mIsTrigger; }
    void SetTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return mMaterial; }
    /// For a rigid body of several colliders, the first solid collider's material is the body's.
    void SetMaterial(const PhysicsMaterial& material);
    /// Offset of the shape's centre from the object's origin, in the object's local space (scaled with it).
    const Vector3& Center() const { return mCenter; }
    void SetCenter(const Vector3& center);
    /// The rigid body this collider is part of, or nullptr when it stands on its own.
    RigidBody* AttachedRigidBody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    Collider(const Collider& other);

    /// Builds the Bullet shape at the world scale `scale`, around its own origin (the caller places it at
    /// the centre); `dynamic` is true for the shape of a dynamic body (Bullet gives those no concave meshes).
    virtual std::unique_ptr<CollisionShape> CreateShape(const Vector3& scale, bool dynamic) = 0;
    /// Subclasses call this after a field of the shape changed: the shape is rebuilt where it is used.
    void ShapeChanged();

private:
    friend class PhysicsWorldImpl;
    friend class RigidBody;

    struct Runtime;

    /// The shape for this scale and kind of body, built on first use and again after a change. The caller
    /// makes sure no Bullet object still uses an older shape.
    CollisionShape& Shape(const Vector3& scale, bool dynamic);
    bool Leaving() const;
    /// Between OnEnable and OnDisable.
    bool Joined() const;
    bool Standalone() const;
    bool ShapeDirty() const;
    /// Takes the collider out of the world (its own object, or its body's shape) and puts it back, after a
    /// field change.
    void Refresh();
    void Leave();
    void Join();
    void CreateStandalone();
    void DestroyStandalone();
    /// Rebuilds the collider's own object at the current scale (the world calls it after a scale change).
    void Rebuild();

    bool mIsTrigger = false;
    PhysicsMaterial mMaterial;
    Vector3 mCenter;
    // The Bullet objects belong to this instance alone: a copy starts without them (see the copy
    // constructor) and makes its own when it is enabled.
    std::unique_ptr<Runtime> mRuntime;
};

} // namespace engine
