#pragma once

#include "engine/core/Component.h"

namespace TLEngine {

/// Turns its object steadily about the object's own forward (z) axis.
class RotateAnim : public engine::ComponentOf<RotateAnim> {
public:
    /// Turns by speed × the frame's duration.
    void Update() override;

    /// Degrees per second; a scene may set another value.
    float speed = 1.0f;
};

} // namespace TLEngine
