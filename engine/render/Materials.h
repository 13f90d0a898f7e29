#pragma once

#include "engine/core/EngineService.h"
#include "engine/render/Material.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Resources;

/// The engine's materials by resource name: "material/turntable_yellow" is the file
/// assets/material/turntable_yellow.json. Each name is read once and shared; a name that cannot be loaded
/// is logged once and reads as nullptr from then on. Main thread only.
class Materials : public EngineService {
public:
    explicit Materials(Engine& engine);

    /// The material of this resource name, or nullptr (logged) when its file is missing or malformed.
    std::shared_ptr<const Material> Load(std::string_view resourceName);

private:
    const Resources& mResources;
    std::map<std::string, std::shared_ptr<const Material>, std::less<>> mMaterials;
};

} // namespace engine
