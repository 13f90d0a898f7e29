/*
 * Hands one registry to the physics, interface, media, audio and video registration functions in
 * turn, so a program makes one call instead of five.
 */
#include "engine/all/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MediaTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoTypes.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterPhysicsTypes(registry);
    RegisterUiTypes(registry);
    RegisterMediaTypes(registry);
    RegisterAudioTypes(registry);
    RegisterVideoTypes(registry);
}

} // namespace engine
