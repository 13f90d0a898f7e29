#pragma once

namespace engine {

class TypeRegistry;

/// Registers the visual components under their scene-file names, with the fields a scene may set:
///   "Camera": "fieldOfView" (degrees), "nearClip", "farClip", "shadowDistance", "clearColor",
///             "orthographic", "orthographicSize"
///   "MeshRenderer": "mesh" (a built-in mesh or mesh resource), "material" (resource name), "castShadows"
///   "ParticleSystem": "duration" (seconds), "loop", "playOnAwake", "rate" (per second), "lifetime"
///                     (seconds), "speed", "size", "spread" (degrees), "color"
///   "SkeletonAnimation": "skeletonData" (resource name), "animation" (started on track 0), "loop"
void RegisterMediaTypes(TypeRegistry& registry);

} // namespace engine
