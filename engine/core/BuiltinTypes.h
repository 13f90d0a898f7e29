#pragma once

namespace engine {

class TypeRegistry;

/// Registers the engine's own component types (physics, UI, audio, visuals) under their scene-file names.
void RegisterBuiltinTypes(TypeRegistry& registry);

} // namespace engine
