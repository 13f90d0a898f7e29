#pragma once

#include <cstdint>

namespace Corvane {

/// The life of a view: None → Loading → Instatiate → Inited → Showing ⇄ Hide, back to None when closed.
enum class ULifeState : int32_t {
    None = 1,
    Loading = 2,
    Loaded = 3,
    Instatiate = 4,
    Inited = 5,
    Showing = 6,
    Hide = 7,
};

} // namespace Corvane
