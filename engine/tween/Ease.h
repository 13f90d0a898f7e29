#pragma once

namespace engine {

/// The easing curves of tweens: how a tween's progress maps to the share of the way travelled. Back and
/// elastic curves overshoot, so the eased value leaves [0, 1] between the ends.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

/// The eased value of progress `t` (clamped to [0, 1]); exactly 0 at 0 and exactly 1 at 1 for every ease.
float EaseValue(Ease ease, float t);

} // namespace engine
