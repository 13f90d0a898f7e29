#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the game's component types under their class names, with the fields a scene file may set;
/// programs that load the game's scenes pass it in EngineOptions::types after the engine's registration.
void RegisterGameTypes(engine::TypeRegistry& registry);
