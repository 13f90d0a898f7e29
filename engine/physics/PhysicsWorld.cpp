/*
 * Forwards the public calls of the physics world to PhysicsWorldImpl, which holds the Bullet side;
 * only Raycast does work of its own, preparing the ray.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& /*engine*/) : mImpl(std::make_unique<PhysicsWorldImpl>()) {}

// Defaulted here, where PhysicsWorldImpl is a complete type, as the unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float step) {
    mImpl->Step(step);
}

double PhysicsWorld::BulletSeconds() const {
    return mImpl->BulletSeconds();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    mImpl->SetGravity(gravity);
}

Vector3 PhysicsWorld::Gravity() const {
    return mImpl->Gravity();
}

int PhysicsWorld::ObjectCount() const {
    return mImpl->ObjectCount();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) {
    const Vector3 direction = ray.direction.Normalized();
    // Written as a negation so that a NaN distance is refused too. The direction has unit length,
    // so the product below is the full ray in world units.
    if (!(maxDistance > 0.0f) || direction.SqrLength() == 0.0f) {
        return std::nullopt;
    }
    RaycastHit hit;
    if (!mImpl->Raycast(ray.origin, direction * maxDistance, hit)) {
        return std::nullopt;
    }
    return hit;
}

bool PhysicsWorld::StartTrace(const std::string& path) {
    return mImpl->StartTrace(path);
}

void PhysicsWorld::MarkTrace() {
    mImpl->Trace().Mark();
}

void PhysicsWorld::StopTrace() {
    mImpl->StopTrace();
}

} // namespace engine
