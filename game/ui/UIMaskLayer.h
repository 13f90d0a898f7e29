#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

/// Sizes a full-screen mask so that it covers the screen whatever its aspect ratio, starting from the
/// 720 x 1280 portrait frame.
class UIMaskLayer : public engine::ComponentOf<UIMaskLayer> {
public:
    void Start() override;

    /// The mask's size for a screen of width / height `aspect`: widened for wider screens, heightened for
    /// narrower ones; the reference frame for a non-positive aspect.
    static engine::Vector2 MaskSize(float aspect);
};
