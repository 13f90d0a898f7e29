/*
 * Moves the board frame by frame and uses a coroutine to time the rest at either end.
 */
#include "game/table/PushBoard.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void PushBoard::Update() {
    engine::Transform& transform = GetTransform();
    const float z = transform.Position().z;
    // The direction is tested too, so a board still past the limit after its rest does not turn
    // again.
    if (moveLeft && z < kRetractedZ) {
        moveLeft = false;
        ifPause = true;
    } else if (!moveLeft && z > kPushedZ) {
        moveLeft = true;
        ifPause = true;
    }
    if (ifPause) {
        // Starts one Wait per rest, however many frames it lasts.
        if (!ifStart) {
            ifStart = true;
            StartRoutine(Wait());
        }
        return;
    }
    const float step = GetEngine().GetClock().DeltaTime() * speed;
    transform.Translate(engine::Vector3(0.0f, 0.0f, moveLeft ? -step : step));
}

engine::Routine PushBoard::Wait() {
    co_await engine::Wait(pauseTime);
    ifPause = false;
    ifStart = false;
}
