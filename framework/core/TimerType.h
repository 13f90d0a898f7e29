#pragma once

#include <cstdint>

namespace Corvane {

/// The clock a timer counts in.
enum class TimerType : int32_t {
    /// Rendered frames, counted in the frame's update phase.
    GameFrame = 1,
    /// Seconds of game time: follows the time scale and stands still while it is 0.
    GameSecond = 2,
    /// Real seconds since start-up.
    WorldSecond = 3,
    /// Frames, counted in the frame's late phase.
    LateFrame = 4,
};

} // namespace Corvane
