#pragma once

#include <cstdint>

namespace Corvane {

/// A network's answer to one advert load.
enum class AdLoadResult : int32_t {
    Success = 1,
    Failed = 2,
};

} // namespace Corvane
