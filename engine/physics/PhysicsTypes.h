#pragma once

namespace engine {

class TypeRegistry;

/// Registers the physics components under their scene-file names with the fields a scene may set:
/// "RigidBody" (mass, drag, angularDrag, isKinematic, useGravity); every collider (isTrigger, center,
/// friction, bounciness, rollingFriction) and "SphereCollider" (radius), "BoxCollider" (size),
/// "CapsuleCollider" and "CylinderCollider" (radius, height, direction), "MeshCollider" (vertices as
/// [x, y, z] triples or one flat list, indices, convex; or "mesh", the name of a mesh resource such as
/// "mesh/shelf"). Bad values are reported and the default kept.
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace engine
