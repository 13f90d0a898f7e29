#include "game/ui/RewardTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterRewardTypes(engine::TypeRegistry& /*registry*/) {}
