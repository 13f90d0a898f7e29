#pragma once

#include <cstdint>

namespace Corvane::Kit {

/// What a SlotMachine reel is doing.
enum class SlotsState : std::int32_t {
    /// Idle: ready to Run.
    Suspend = 1,
    Running = 2,
    /// A stop was accepted and lands on the next frame.
    Stop = 3,
    /// The settle-and-bounce animation runs.
    StopAnim = 4,
};

} // namespace Corvane::Kit
