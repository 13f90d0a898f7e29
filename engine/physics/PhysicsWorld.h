#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Collider;
class Engine;
class PhysicsWorldImpl;
class RigidBody;
class SceneObject;

/// The nearest collider a ray meets.
struct RaycastHit {
    /// The object whose collider or rigid body was hit.
    SceneObject* object = nullptr;
    /// The collider hit (of a body with several colliders, its first solid one).
    Collider* collider = nullptr;
    /// Where the ray meets the surface and the surface's outward normal there, in world space.
    Vector3 point;
    Vector3 normal;
    /// World units from the ray's origin.
    float distance = 0.0f;
};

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

    /// Wall-clock seconds spent inside Bullet's own stepping since the world was made (not the engine's
    /// syncing and trigger calls around it): for benchmarks that weigh what the engine and the game add to
    /// the physics of the same bodies in the same run.
    double BulletSeconds() const;
    /// Gravity for every body that uses it, in m/s².
    void SetGravity(const Vector3& gravity);
    Vector3 Gravity() const;
    /// Number of collision objects in the world: rigid bodies plus colliders standing on their own.
    int ObjectCount() const;
    /// The nearest collider, trigger or solid, that the ray meets within maxDistance world units (none for a
    /// zero direction). Colliders and dynamic bodies placed by code since the last step are met where they
    /// now are, kinematic bodies where the last step took them; inactive objects are not in the world.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);

    /// Starts writing a trace of the world to `path`: its objects as they are, then every change the engine
    /// makes to them and every step, for bullet_replay to play in plain Bullet. False, with a log
    /// line, when the file cannot be written or a trace is already open.
    bool StartTrace(const std::string& path);
    /// Marks the trace between two stretches of play (the replay times the steps between the first two
    /// marks, or all of them when there are none).
    void MarkTrace();
    /// Ends the trace with every object's pose, for the replay to compare with its own. A trace still open
    /// when the world goes is ended then, after the engine took the objects out.
    void StopTrace();

private:
    friend class Collider;
    friend class RigidBody;

    // Bullet stays behind this pointer, so no header outside the physics module names a Bullet type.
    std::unique_ptr<PhysicsWorldImpl> mImpl;
};

} // namespace engine
