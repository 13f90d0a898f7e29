#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the game's component types under their scene-file names; programs that load the game's
/// scenes pass it in EngineOptions::types after the engine's registration.
void RegisterGameTypes(engine::TypeRegistry& registry);
