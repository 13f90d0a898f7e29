/*
 * Supplies the hub's registration hook, which leaves the registry unchanged.
 */
#include "game/table/HubTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterHubTypes(engine::TypeRegistry& /*registry*/) {}
