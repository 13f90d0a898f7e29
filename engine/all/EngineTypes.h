#pragma once

namespace engine {

class TypeRegistry;

/// Registers the component types of every engine module (physics, UI, visuals, audio, video) under their
/// scene-file names; pass it in EngineOptions::types for programs that load the game's scenes.
void RegisterEngineTypes(TypeRegistry& registry);

} // namespace engine
