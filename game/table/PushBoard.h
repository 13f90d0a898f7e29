#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// Sweeps the pusher board back and forth along z between kRetractedZ and kPushedZ, resting pauseTime
/// seconds at each end. A component on the pusher board's object (a kinematic body, so it pushes the balls).
class PushBoard : public engine::ComponentOf<PushBoard> {
public:
    /// World z past which the board turns: below kRetractedZ while retracting, above kPushedZ while pushing.
    static constexpr float kRetractedZ = -0.89f;
    static constexpr float kPushedZ = 0.0f;

    /// One step of the stroke: turns and rests at the ends, otherwise moves by speed times the frame time.
    void Update() override;
    /// Waits pauseTime seconds, then ends the rest.
    engine::Routine Wait();

    /// Seconds the board rests at each end of its stroke.
    float pauseTime = 0.2f;
    /// World units per second of the board's motion.
    float speed = 0.7f;
    /// Moving towards -z (retracting) when true, towards +z (pushing) when false.
    bool moveLeft = false;
    /// The board has reached an end of its stroke and must rest.
    bool ifPause = false;
    /// The rest is under way.
    bool ifStart = false;
};
