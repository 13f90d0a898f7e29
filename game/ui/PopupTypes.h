#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the game screen's controller, the popup base and the popups of the game screen (rating,
/// settings, offline, no-network) under their class names, with the fields a scene file may set.
void RegisterPopupTypes(engine::TypeRegistry& registry);
