#pragma once

#include "engine/core/EngineService.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class Engine;

/// The engine's pictures by resource name: "number/number_7" is the PNG file assets/number/number_7.png,
/// decoded to RGBA. Each name is read once and shared; a name that cannot be loaded is logged once and
/// reads as nullptr from then on. Main thread only.
class Textures : public EngineService, public ResourceCache<RgbaImage> {
public:
    explicit Textures(Engine& engine);
};

} // namespace engine
