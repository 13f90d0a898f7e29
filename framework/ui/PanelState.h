#pragma once

#include <cstdint>

namespace Corvane {

/// The life of a panel: Created → Started → EaseIn → Show → EaseOut → Hide, and open again from Hide.
enum class PanelState : int32_t {
    None = 0,
    Loading = 1,
    Loaded = 2,
    Created = 3,
    Started = 4,
    Init = 5,
    EaseIn = 6,
    Show = 7,
    EaseOut = 8,
    Hide = 9,
};

} // namespace Corvane
