#pragma once

#include <cstdint>

namespace Corvane {

/// The canvas layer a view is shown on; the value is also the sorting order of that layer's canvas, so a
/// higher layer draws (and is hit) above a lower one.
enum class UViewOrder : int32_t {
    Base = 100,
    Bottom = 200,
    Middle = 300,
    Top = 400,
    Screen = 500,
};

} // namespace Corvane
