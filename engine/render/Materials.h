#pragma once

#include "engine/core/EngineService.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/Material.h"

namespace engine {

class Engine;

/// The engine's materials by resource name: "material/turntable_yellow" is the file
/// assets/material/turntable_yellow.json. Each name is read once and shared; a name that cannot be loaded
/// is logged once and reads as nullptr from then on. Main thread only.
class Materials : public EngineService, public ResourceCache<Material> {
public:
    explicit Materials(Engine& engine);
};

} // namespace engine
