#pragma once

#include "engine/render/SkeletonRig.h"

#include <map>
#include <string>

namespace engine {

/// What a skeleton offers its animation player and the renderers: the names and lengths of its animations,
/// read from a skeleton data file assets/<name>.json {"animations": {"animation": 1.2, "sweep": 0.8}}
/// (seconds), and the rig they pose (see SkeletonRig). Shared by every player of the skeleton and never
/// changed once loaded.
struct SkeletonData {
    /// The resource name it was loaded from ("spine/luckyDraws").
    std::string name;
    /// Length of each animation in seconds (at least 0).
    std::map<std::string, float, std::less<>> durations;
    /// The bones drawn; empty for a file without a rig or with a malformed one (logged), which draws nothing.
    SkeletonRig rig;
};

} // namespace engine
