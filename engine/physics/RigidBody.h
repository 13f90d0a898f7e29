#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

class Collider;

/// How RigidBody::AddForce changes a body's velocity (m: mass, dt: the fixed step).
enum class ForceMode {
    /// A force in newtons over the next physics step: Δv = f·dt/m.
    Force,
    /// An impulse in newton-seconds, now: Δv = f/m.
    Impulse,
    /// A change of velocity in m/s, now, whatever the mass: Δv = f.
    VelocityChange,
    /// An acceleration in m/s² over the next physics step, whatever the mass: Δv = f·dt.
    Acceleration,
};

/// Puts its object under Bullet's control. A dynamic body (the default) moves by gravity, forces and
/// contacts, and the physics step writes its pose to the transform; placing it by code teleports it at rest
/// (velocities cleared, contacts of the old place dropped). A kinematic body follows its transform — moved
/// by per-frame code or tweens — and Bullet gets the velocity of each move, so it pushes dynamic bodies. The
/// shape is made of the object's solid colliders; fast bodies use continuous collision detection. Bullet
/// objects exist while the component is enabled on an active object: deactivating takes the body out of the
/// world and reactivating puts it back, at rest, where the transform is then. Velocity calls and AddForce
/// do nothing while it is out of the world or kinematic (velocities then read zero, or the motion's).
class RigidBody : public ComponentOf<RigidBody> {
public:
    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    /// Mass in kilograms, above 0.
    float Mass() const { return mMass; }
    void SetMass(float mass);
    /// Linear drag per second: each fixed step the velocity is divided by (1 + drag·dt).
    float Drag() const { return mDrag; }
    void SetDrag(float drag);
    /// Angular drag per second, like Drag for the spin.
    float AngularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    bool IsKinematic() const { return mIsKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return mUseGravity; }
    void SetUseGravity(bool useGravity);

    /// World velocity in m/s.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// World angular velocity in rad/s (axis times speed).
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    /// Adds a force through the centre of mass; see ForceMode for the units and timing.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Puts the body to sleep at rest until something touches or wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsWorldImpl;

    struct Runtime;

    bool InWorld() const;
    /// Hands the drags to the Bullet body in Bullet's terms.
    void SetBulletDamping();
    bool Leaving() const;
    /// Pushes a move by code into Bullet before the body is read or pushed, so a body placed and then
    /// pushed in the same frame keeps the push.
    void SyncPendingMove() const;
    void CreateBody();
    void DestroyBody();
    /// Builds the body anew from the current colliders, scale and settings, keeping its motion.
    void RebuildBody();
    /// A collider of the object joined, left or changed.
    void CollidersChanged();

    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mIsKinematic = false;
    bool mUseGravity = true;
    // The Bullet body belongs to this instance alone: a copy starts without it (see the copy constructor)
    // and makes its own when it is enabled.
    std::unique_ptr<Runtime> mRuntime;
};

} // namespace engine
