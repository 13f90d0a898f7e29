#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the game's component types under their class names, with the fields a scene file may set.
void RegisterGameTypes(engine::TypeRegistry& registry);
