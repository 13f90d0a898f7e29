#pragma once

namespace engine {

class TypeRegistry;

/// Registers the sound and visual components under their scene-file names, with the fields a scene may
/// set:
///   "AudioSource": "clip" (resource path), "loop", "volume" (0 to 1), "mute", "playOnAwake"
///   "Camera": "fieldOfView" (degrees), "nearClip", "farClip", "clearColor", "orthographic",
///             "orthographicSize"
///   "MeshRenderer": "mesh" (a built-in mesh or mesh resource), "material" (resource name)
///   "ParticleSystem": "duration" (seconds), "loop", "playOnAwake"
///   "SkeletonAnimation": "skeletonData" (resource name), "animation" (started on track 0), "loop"
void RegisterMediaTypes(TypeRegistry& registry);

} // namespace engine
