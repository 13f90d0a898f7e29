#include "game/table/BallBse.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void BallBse::CollisionState(engine::Collider& collider) {
    if (collider.Object().CompareTag(kGroundTag)) {
        ReturnInstance();
    }
}

void BallBse::ReturnInstance() {}

void BallBse::MarkRestored() {
    mQuietUntil = GetEngine().GetClock().FixedTime() + kRestoreQuietSteps * engine::Clock::kFixedStep;
}

void BallBse::OnTriggerEnter(engine::Collider& other) {
    if (mQuietUntil >= 0.0) {
        // Half a step of slack: fixed times are sums of steps and may differ in the last bits.
        if (GetEngine().GetClock().FixedTime() <= mQuietUntil + engine::Clock::kFixedStep / 2) {
            if (!other.Object().CompareTag(kGroundTag)) {
                return;
            }
        } else {
            mQuietUntil = -1.0;
        }
    }
    CollisionState(other);
}
