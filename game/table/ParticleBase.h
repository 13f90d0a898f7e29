#pragma once

#include "engine/core/Component.h"

/// Sits on a particle effect and hides the effect's parent object once the effect has played out, so a
/// glow shown with the effect goes with it.
class ParticleBase : public engine::ComponentOf<ParticleBase> {
public:
    /// Turns the effect's looping off and listens for its end.
    void Start() override;
};
