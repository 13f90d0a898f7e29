#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the table's display and effect components (and the slot reel parts) under their class names,
/// with the fields a scene or prefab may set.
void RegisterDisplayTypes(engine::TypeRegistry& registry);
