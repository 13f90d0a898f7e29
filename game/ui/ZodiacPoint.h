#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

/// One star of a sign's star map: pulses without end between scale initScaleXY and ScaleXY, `time`
/// seconds each way.
class ZodiacPoint : public engine::ComponentOf<ZodiacPoint> {
public:
    /// Starts pulsing, first towards initScaleXY.
    void Start() override;

    /// Scales the star uniformly to `from` over `time` seconds, then calls MyPingPong(to, from).
    void MyPingPong(float from, float to);

    float initScaleXY = 1.0f;
    float ScaleXY = 1.5f;
    /// Seconds per leg of the pulse.
    float time = 0.4f;
    /// The running leg.
    engine::Tween tweener;
};
