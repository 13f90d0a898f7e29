#pragma once

#include "engine/core/Component.h"

/// A box light that a passing ball switches on for a moment. It lives on the light's own object.
class LightUp : public engine::ComponentOf<LightUp> {
public:
    /// Switches the light on; it goes off delayTime seconds after the latest call.
    void StartLightUp();

    /// Seconds the light stays on.
    float delayTime = 0.5f;
};
