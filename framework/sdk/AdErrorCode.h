#pragma once

#include <cstdint>
#include <string>

namespace Corvane {

/// The answer to a show request. None means the advert was watched to its reward; the game treats every
/// other code as a show without reward.
enum class AdErrorCode : int32_t {
    None = 0,
    CanNotLoad = 1,
    /// Nothing of the asked type is loaded yet.
    Loading = 2,
    /// No ad unit has the asked id.
    NotInstance = 3,
    /// The network could not show the advert.
    ShowErr = 4,
    /// The show ended without the reward (closed early, expired or failed to play).
    NoImpressionData = 5,
};

/// The member's name ("NoImpressionData"), or the number as text for a value outside the enumeration.
std::string ToString(AdErrorCode pCode);

} // namespace Corvane
