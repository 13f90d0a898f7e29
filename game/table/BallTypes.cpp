#include "game/table/BallTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterBallTypes(engine::TypeRegistry& /*registry*/) {}
