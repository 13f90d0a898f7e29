#include "game/table/ModeTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterModeTypes(engine::TypeRegistry& /*registry*/) {}
