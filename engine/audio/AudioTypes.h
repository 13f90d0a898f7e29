#pragma once

namespace engine {

class TypeRegistry;

/// Registers "AudioSource" under its scene-file name with the fields a scene may set: "clip" (resource
/// path), "loop", "volume" (0 to 1), "mute", "playOnAwake".
void RegisterAudioTypes(TypeRegistry& registry);

} // namespace engine
