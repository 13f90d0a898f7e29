#pragma once

#include <cstdint>
#include <string>

namespace Corvane {

/// The kinds of advert the ad manager serves.
enum class AdType : int32_t {
    Splash = 1,
    /// Full-screen (interstitial) advert.
    Full = 2,
    /// Rewarded video.
    Reward = 3,
    Native = 4,
};

/// The member's name ("Full"), or the number as text for a value outside the enumeration.
std::string ToString(AdType pType);

} // namespace Corvane
