#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the prize wheel and the ladder lamp blink ("TurnTable", "PartTimeWheelLight") under their
/// class names.
void RegisterModeTypes(engine::TypeRegistry& registry);
