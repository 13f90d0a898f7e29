#include "game/table/DisplayTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterDisplayTypes(engine::TypeRegistry& /*registry*/) {}
