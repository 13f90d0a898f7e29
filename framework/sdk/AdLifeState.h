#pragma once

#include <cstdint>
#include <string>

namespace Corvane {

/// Where one ad unit stands between its requests: loads and shows go through the manager's queue.
enum class AdLifeState : int32_t {
    None = 0,
    RequestLoad = 1,
    Loading = 2,
    Loaded = 3,
    RequestReady = 4,
    RequestShow = 5,
    Complate = 6,
    RequestFinish = 7,
};

/// The member's name ("RequestShow"), or the number as text for a value outside the enumeration.
std::string ToString(AdLifeState pState);

} // namespace Corvane
