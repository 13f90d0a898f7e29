#pragma once

#include "engine/core/Component.h"

/// A spinner: turns its object about the axis facing the viewer every frame.
class AdLoadingRotation : public engine::ComponentOf<AdLoadingRotation> {
public:
    void Update() override;

    /// Degrees per frame; negative turns clockwise as the viewer sees it.
    float speed = -5.0f;
};
