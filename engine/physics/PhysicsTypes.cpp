/*
 * Fills the physics components from the fields of a scene file. RegisterPhysicsTypes gives the
 * registry one loader function per component name; each loader reads its fields with the
 * component's present value as the fallback, so a field left out changes nothing. A value out of
 * range is reported through Fail and loading goes on with the next field, so one bad entry does
 * not cost the component its other settings. Collider loaders take the shared fields first through
 * LoadCollider and then their own shape's.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Meshes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

/// A number field that must be at least `min` (or above it when `strict`); the fallback otherwise.
float Bounded(const ComponentFields& f, const char* key, float fallback, float min, bool strict = false) {
    // A missing field returns the fallback without a report, and the fallback itself is not held
    // against `min`.
    if (!f.Has(key)) {
        return fallback;
    }
    const float value = f.Float(key, fallback);
    // With min 0, a value of 0 passes for drag but fails for mass, which asks for `strict`.
    // Infinities and NaN fail either way.
    const bool ok = std::isfinite(value) && (strict ? value > min : value >= min);
    if (!ok) {
        // std::to_string writes six decimals, so a mass of 0 is reported as "mass" must be above
        // 0.000000.
        f.Fail(std::string("\"") + key + "\" must be " + (strict ? "above " : "at least ") +
               std::to_string(min));
        return fallback;
    }
    return value;
}

int Axis(const ComponentFields& f, int fallback) {
    const int direction = f.Int("direction", fallback);
    if (direction < 0 || direction > 2) {
        f.Fail("\"direction\" must be 0 (x), 1 (y) or 2 (z)");
        return fallback;
    }
    return direction;
}

// Reads what every collider has in common. The loaders call it before they read their own shape
// fields.
void LoadCollider(Collider& c, const ComponentFields& f) {
    c.SetTrigger(f.Bool("isTrigger", c.IsTrigger()));
    c.SetCenter(f.Vec3("center", c.Center()));
    // The material is changed as a copy and set back whole, so a scene that gives only "friction"
    // keeps the other two values.
    PhysicsMaterial m = c.Material();
    m.friction = Bounded(f, "friction", m.friction, 0.0f);
    m.bounciness = Bounded(f, "bounciness", m.bounciness, 0.0f);
    m.rollingFriction = Bounded(f, "rollingFriction", m.rollingFriction, 0.0f);
    c.SetMaterial(m);
}

/// "vertices": [[x, y, z], ...] or [x, y, z, x, y, z, ...].
std::vector<Vector3> Vertices(const ComponentFields& f) {
    std::vector<Vector3> vertices;
    const nlohmann::json* raw = f.Raw("vertices");
    if (raw == nullptr) {
        return vertices;
    }
    // Checked before get<float>(), which throws when the JSON value is a string or an array.
    auto number = [](const nlohmann::json& j) { return j.is_number(); };
    // The first element decides the form: [[0, 0, 0], [1, 0, 0]] is read as triples, [0, 0, 0, 1,
    // 0, 0] as a flat list. An empty array takes the flat path and gives no vertices.
    if (raw->is_array() && !raw->empty() && raw->front().is_array()) {
        for (const auto& v : *raw) {
            if (!v.is_array() || v.size() != 3 || !number(v[0]) || !number(v[1]) || !number(v[2])) {
                f.Fail("\"vertices\" must hold [x, y, z] triples of numbers");
                // One bad triple drops the whole list: skipping just that one would shift the
                // later vertices, and the indices would point at the wrong ones.
                return {};
            }
            vertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        }
        return vertices;
    }
    const std::vector<float> flat = f.FloatList("vertices");
    // Seven numbers leave a remainder of 1 and are refused, so the loop below can read i + 1 and i
    // + 2 without running past the end.
    if (flat.size() % 3 != 0) {
        f.Fail("\"vertices\" must hold a multiple of 3 numbers");
        return {};
    }
    for (size_t i = 0; i < flat.size(); i += 3) {
        vertices.emplace_back(flat[i], flat[i + 1], flat[i + 2]);
    }
    return vertices;
}

} // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<RigidBody>("RigidBody", [](RigidBody& b, const ComponentFields& f) {
        // Zero is refused here already, because RigidBody::SetMass asserts on a mass that is not
        // positive.
        b.SetMass(Bounded(f, "mass", b.Mass(), 0.0f, true));
        b.SetDrag(Bounded(f, "drag", b.Drag(), 0.0f));
        b.SetAngularDrag(Bounded(f, "angularDrag", b.AngularDrag(), 0.0f));
        b.SetKinematic(f.Bool("isKinematic", b.IsKinematic()));
        b.SetUseGravity(f.Bool("useGravity", b.UseGravity()));
    });
    registry.Register<SphereCollider>("SphereCollider", [](SphereCollider& c, const ComponentFields& f) {
        LoadCollider(c, f);
        c.SetRadius(Bounded(f, "radius", c.Radius(), 0.0f));
    });
    registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, const ComponentFields& f) {
        LoadCollider(c, f);
        const Vector3 size = f.Vec3("size", c.Size());
        // NaN fails the comparisons, and an infinite side makes the sum infinite, so one isfinite
        // call covers all three.
        if (size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f && std::isfinite(size.x + size.y + size.z)) {
            c.SetSize(size);
        } else {
            f.Fail("\"size\" must be three numbers of at least 0");
        }
    });
    registry.Register<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, const ComponentFields& f) {
        LoadCollider(c, f);
        c.SetRadius(Bounded(f, "radius", c.Radius(), 0.0f));
        c.SetHeight(Bounded(f, "height", c.Height(), 0.0f));
        c.SetDirection(Axis(f, c.Direction()));
    });
    registry.Register<CylinderCollider>("CylinderCollider",
                                        [](CylinderCollider& c, const ComponentFields& f) {
                                            LoadCollider(c, f);
                                            c.SetRadius(Bounded(f, "radius", c.Radius(), 0.0f));
                                            c.SetHeight(Bounded(f, "height", c.Height(), 0.0f));
                                            c.SetDirection(Axis(f, c.Direction()));
                                        });
    registry.Register<MeshCollider>("MeshCollider", [](MeshCollider& c, const ComponentFields& f) {
        LoadCollider(c, f);
        c.SetConvex(f.Bool("convex", c.Convex()));
        // A named mesh and explicit geometry exclude each other. When both are given neither is
        // set, but the shared fields and "convex" read above stay.
        if (f.Has("mesh")) {
            const std::string mesh = f.String("mesh");
            if (f.Has("vertices") || f.Has("indices")) {
                f.Fail("give \"mesh\" or \"vertices\" and \"indices\", not both");
            } else if (!Meshes::IsMeshName(mesh)) {
                f.Fail("\"mesh\": unknown mesh \"" + mesh + "\"");
            } else {
                c.SetMeshResource(mesh);
            }
            return;
        }
        std::vector<Vector3> vertices = Vertices(f);
        std::vector<int> indices = f.IntList("indices");
        // The indices are checked against the number of vertices really read, which is 0 after a
        // rejected list. A null result means they fit.
        if (const char* problem = MeshCollider::CheckIndices(indices, vertices.size())) {
            f.Fail(std::string("\"indices\": ") + problem);
            return;
        }
        // Moved only now, since the check above still needed the vertex count.
        c.SetMesh(std::move(vertices), std::move(indices));
    });
}

} // namespace engine
