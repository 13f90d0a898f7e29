#pragma once

namespace engine {

class TypeRegistry;

/// Registers "VideoPlayer" with the fields a scene may set: "source" (a local file), "muted",
/// "renderSize" ([width, height] in pixels) and "targetImage" (the path of the raw image that shows it).
void RegisterVideoTypes(TypeRegistry& registry);

} // namespace engine
