#pragma once

#include <map>
#include <string>

namespace engine {

/// What a skeleton offers its animation player: the names and lengths of its animations, read from a
/// skeleton data file assets/<name>.json {"animations": {"animation": 1.2, "sweep": 0.8}} (seconds).
/// Shared by every player of the skeleton and never changed once loaded.
struct SkeletonData {
    /// The resource name it was loaded from ("spine/luckyDraws").
    std::string name;
    /// Length of each animation in seconds (at least 0).
    std::map<std::string, float, std::less<>> durations;
};

} // namespace engine
