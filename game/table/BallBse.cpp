/*
 * Passes a ball's trigger entries through two virtual hooks, so a derived ball can replace the
 * whole reaction or just the way it is returned.
 */
#include "game/table/BallBse.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void BallBse::CollisionState(engine::Collider& collider) {
    if (collider.Object().CompareTag(kGroundTag)) {
        ReturnInstance();
    }
}

void BallBse::ReturnInstance() {}

void BallBse::OnTriggerEnter(engine::Collider& other) {
    CollisionState(other);
}
