#pragma once

#include "game/table/SingleClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

/// The table's sounds by name, loaded once from "AudioAssets/" + each name of AudioResource.
class ClipManager {
public:
    /// Copies the names from AudioResource::Instance() and loads their clips through `engine`'s clip cache;
    /// a clip that cannot be loaded keeps its name with no sound (the cache logs the failure once).
    explicit ClipManager(engine::Engine& engine);

    /// The clip of this name, the first in list order; nullptr for a name outside the list.
    const SingleClip* FindClipByName(std::string_view clipName) const;

    /// Clip names, in the order of AudioResource.
    std::vector<std::string> clipName;
    /// The clips, one per name, in the same order.
    std::vector<SingleClip> allSingleClip;
};
