#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace physicstest {

/// A static box of full size `size` centred at `position`.
inline engine::SceneObject* MakeBox(engine::Engine& engine, std::string name, engine::Vector3 position,
                                    engine::Vector3 size) {
    engine::SceneObject* box = engine.CreateObject(std::move(name));
    box->GetTransform().SetPosition(position);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    return box;
}

/// A dynamic ball of this radius and mass.
inline engine::SceneObject* MakeBall(engine::Engine& engine, std::string name, engine::Vector3 position,
                                     float radius, float mass = 1.0f) {
    engine::SceneObject* ball = engine.CreateObject(std::move(name));
    ball->GetTransform().SetPosition(position);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    ball->AddComponent<engine::RigidBody>()->SetMass(mass);
    return ball;
}

/// Runs whole fixed steps: one 0.02 s frame each.
inline void Steps(engine::Engine& engine, int count) {
    engine.RunFrames(count, engine::Clock::kFixedStep);
}

} // namespace physicstest
