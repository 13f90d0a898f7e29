#pragma once

#include "engine/core/Component.h"

/// The blink of one prize-ladder lamp: the component is added to every lamp and switches its own object
/// on and off. Its timed calls keep running while the lamp is off. Main thread only.
class PartTimeWheelLight : public engine::ComponentOf<PartTimeWheelLight> {
public:
    /// Seconds between the steps of a blink.
    static constexpr double kTwinkleStepSeconds = 0.3;
    /// Seconds a lamp stays on after StartLightUP.
    static constexpr double kLightUpSeconds = 1.0;

    /// Blinks the lamp on, off, on (a step every kTwinkleStepSeconds, the first at once), then leaves it
    /// on. Restarting a blink replaces the running one.
    void StartTwinkle();
    /// Leaves the lamp on for kLightUpSeconds, then switches it off.
    void StartLightUP();

    /// Steps of the current blink.
    int twinkleCount = 0;
};
