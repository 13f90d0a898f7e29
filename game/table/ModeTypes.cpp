/*
 * Ties two component classes to text names in the given registry, each spelled like its class.
 */
#include "game/table/ModeTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/table/PartTimeWheelLight.h"
#include "game/table/TurnTable.h"

void RegisterModeTypes(engine::TypeRegistry& registry) {
    registry.Register<TurnTable>("TurnTable");
    registry.Register<PartTimeWheelLight>("PartTimeWheelLight");
}
