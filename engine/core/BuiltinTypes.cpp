/*
 * Fills one registry by passing it to the physics, UI and media registration functions in turn.
 */
#include "engine/core/BuiltinTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MediaTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterBuiltinTypes(TypeRegistry& registry) {
    RegisterPhysicsTypes(registry);
    RegisterUiTypes(registry);
    RegisterMediaTypes(registry);
}

} // namespace engine
