#include "engine/core/BuiltinTypes.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterBuiltinTypes(TypeRegistry& /*registry*/) {}

} // namespace engine
