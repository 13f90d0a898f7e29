#pragma once

#include <cstdio>
#include <string>

class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;
class btVector3;

namespace engine {

/// Writes what the physics layer does to its Bullet world to a text file, call for call, so that a plain
/// Bullet program (PhysicsTraceReplay) can do the same and time only Bullet. Objects are named by their
/// serials; every number is written as a hexadecimal float, so the replay starts from the very same bits.
/// While no trace is open every call returns at once.
class PhysicsTrace {
public:
    /// The first line of a trace, with its format version.
    static constexpr const char* kHeader = "velmoor-physics-trace 1";

    PhysicsTrace() = default;
    ~PhysicsTrace();
    PhysicsTrace(const PhysicsTrace&) = delete;
    PhysicsTrace& operator=(const PhysicsTrace&) = delete;

    /// Opens `path` and writes the world as it is now (gravity, then every object in the order Bullet
    /// paired them); false, with a log line, when the file cannot be written.
    bool Open(const std::string& path, const btDiscreteDynamicsWorld& world);
    /// Writes every object's pose (for the replay to compare against) and closes the file.
    void Close(const btDiscreteDynamicsWorld& world);
    bool IsOpen() const { return mOut != nullptr; }

    /// A static or trigger object about to be added with this filter.
    void AddObject(const btCollisionObject& object, int group, int mask);
    /// A rigid body about to be added, built with this mass and local inertia.
    void AddBody(const btRigidBody& body, int group, int mask, float mass, const btVector3& inertia);
    void Remove(const btCollisionObject& object) { Event('-', object); }
    /// setWorldTransform and setInterpolationWorldTransform of a collision object that is no rigid body.
    void MoveStatic(const btCollisionObject& object, const btTransform& pose) {
        PoseEvent('X', object, pose);
    }
    /// The motion state's pose of a kinematic body.
    void MoveKinematic(const btCollisionObject& object, const btTransform& pose) {
        PoseEvent('K', object, pose);
    }
    /// A dynamic body teleported at rest: pose, zero velocities, pairs cleaned, bounds updated, activated.
    void Teleport(const btCollisionObject& object, const btTransform& pose) { PoseEvent('T', object, pose); }
    /// updateSingleAabb.
    void UpdateBounds(const btCollisionObject& object) { Event('A', object); }
    /// activate(true).
    void Activate(const btCollisionObject& object) { Event('W', object); }
    void ActivationState(const btCollisionObject& object, int state);
    void LinearVelocity(const btCollisionObject& object, const btVector3& velocity) {
        VectorEvent('V', object, velocity);
    }
    void AngularVelocity(const btCollisionObject& object, const btVector3& velocity) {
        VectorEvent('G', object, velocity);
    }
    void CentralForce(const btCollisionObject& object, const btVector3& force) {
        VectorEvent('F', object, force);
    }
    void CentralImpulse(const btCollisionObject& object, const btVector3& impulse) {
        VectorEvent('I', object, impulse);
    }
    /// setGravity of one body.
    void BodyGravity(const btCollisionObject& object, const btVector3& gravity) {
        VectorEvent('B', object, gravity);
    }
    /// setFlags of a rigid body.
    void Flags(const btCollisionObject& object, int flags);
    /// setCollisionFlags (a collider that code moves becomes a kinematic object).
    void CollisionFlags(const btCollisionObject& object, int flags);
    void Damping(const btCollisionObject& object, float linear, float angular);
    /// setMassProps followed by updateInertiaTensor.
    void MassProps(const btCollisionObject& object, float mass, const btVector3& inertia);
    void WorldGravity(const btVector3& gravity);
    /// stepSimulation(step, 0).
    void Step(float step);
    /// A mark between stretches of play (the replay times the steps between the first two).
    void Mark();

private:
    void Event(char kind, const btCollisionObject& object);
    void PoseEvent(char kind, const btCollisionObject& object, const btTransform& pose);
    void VectorEvent(char kind, const btCollisionObject& object, const btVector3& v);
    void WriteAdd(const btCollisionObject& object, int group, int mask, float mass, const btVector3* inertia);
    void WriteShape(const btCollisionShape& shape);
    void WriteTransform(const btTransform& pose);
    void WriteVector(const btVector3& v);
    void WriteFloat(float value);

    std::FILE* mOut = nullptr;
    std::string mPath;
    bool mShapeWarned = false;
};

} // namespace engine
