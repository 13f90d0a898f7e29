#pragma once

#include <cstdint>

namespace Corvane {

/// Why the long-lived managers are asked to clear their data.
enum class ClearState : int32_t {
    Init = 1,
    EnterFight = 2,
    EnterSafe = 3,
    Restart = 4,
};

} // namespace Corvane
