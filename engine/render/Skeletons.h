#pragma once

#include "engine/core/EngineService.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/SkeletonData.h"

namespace engine {

class Engine;

/// The engine's skeleton data by resource name: "spine/luckyDraws" is the file assets/spine/luckyDraws.json.
/// Each name is read once and shared by every player of it; a name that cannot be loaded is logged once
/// and reads as nullptr from then on. Main thread only.
class Skeletons : public EngineService, public ResourceCache<SkeletonData> {
public:
    explicit Skeletons(Engine& engine);
};

} // namespace engine
