#pragma once

#include "engine/tween/Sequence.h"

namespace engine {
class Transform;
}

namespace Corvane {

/// Ready-made tweens of the interface.
class TweenUtil {
public:
    /// Bobs the object from its local y − offset to y + offset over `time` seconds and back, linearly,
    /// without end (the sequence dies with the object).
    static engine::Sequence UpDown(engine::Transform& transform, float offset, float time);
};

} // namespace Corvane
