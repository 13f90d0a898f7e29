#pragma once

#include <cstdint>
#include <string>

namespace Corvane {

/// The advert networks the ad manager can be started with. Only Editor (and any value outside 1-7),
/// Dummy and Max have an adapter.
enum class AdRuntime : int32_t {
    Editor = 0,
    IronSource = 1,
    Mopub = 2,
    Union = 3,
    TapOn = 4,
    Dummy = 5,
    AdTiming = 6,
    Max = 7,
};

/// The member's name ("Max"), or the number as text for a value outside the enumeration.
std::string ToString(AdRuntime pRuntime);

} // namespace Corvane
