#include "game/ui/PopupTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterPopupTypes(engine::TypeRegistry& /*registry*/) {}
