#include "engine/mesh/MeshPrimitives.h"

#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr std::array<std::string_view, 6> kNames = {"cube", "sphere", "cylinder", "capsule", "quad", "plane"};
constexpr int kSegments = 24; // around the y axis
constexpr int kRings = 16;    // from pole to pole of a sphere

uint32_t AddVertex(MeshData& mesh, const Vector3& position, const Vector3& normal, const Vector2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

/// Adds the triangle with its front on the side its vertex normals point to; a triangle without area
/// (at a pole, or between two rings at one place) is left out.
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const std::vector<Vector3>& p = mesh.positions;
    const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
    if (face.SqrLength() < 1e-12f) {
        return;
    }
    const Vector3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (Vector3::Dot(face, outward) < 0.0f) {
        std::swap(b, c);
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

/// A flat rectangle around `center` spanning ±u and ±v, facing `normal`.
void AddQuad(MeshData& mesh, const Vector3& center, const Vector3& u, const Vector3& v,
             const Vector3& normal) {
    const uint32_t a = AddVertex(mesh, center - u - v, normal, {0, 0});
    const uint32_t b = AddVertex(mesh, center - u + v, normal, {0, 1});
    const uint32_t c = AddVertex(mesh, center + u + v, normal, {1, 1});
    const uint32_t d = AddVertex(mesh, center + u - v, normal, {1, 0});
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

/// One point of the outline of a body of revolution around y: its distance from the axis, height, the
/// outline's outward normal (radial and y parts) and the texture's v there.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
    float v;
};

/// Sweeps the outline once around the y axis. Repeating a point with another normal gives a sharp edge.
void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
    const auto ring = [&](const ProfilePoint& point) {
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        // One more column than segments: the seam carries u = 0 and u = 1.
        for (int j = 0; j <= kSegments; ++j) {
            const float angle = 2.0f * Mathf::kPi * static_cast<float>(j) / kSegments;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            AddVertex(mesh, {point.radius * c, point.y, point.radius * s},
                      Vector3{point.normalRadial * c, point.normalY, point.normalRadial * s}.Normalized(),
                      {static_cast<float>(j) / kSegments, point.v});
        }
        return first;
    };
    uint32_t previous = ring(profile.front());
    for (size_t k = 1; k < profile.size(); ++k) {
        const uint32_t current = ring(profile[k]);
        for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); ++j) {
            AddTriangle(mesh, previous + j, previous + j + 1, current + j + 1);
            AddTriangle(mesh, previous + j, current + j + 1, current + j);
        }
        previous = current;
    }
}

/// Half a sphere of radius 0.5 around height `centerY`: the upper half from the pole down, or the lower
/// half from the equator down. `v0` and `v1` are the texture's v at its two ends.
void AppendHemisphere(std::vector<ProfilePoint>& profile, float centerY, bool upper, float v0, float v1) {
    const int steps = kRings / 2;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float theta = (upper ? t : 1.0f + t) * Mathf::kPi * 0.5f;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        profile.push_back({0.5f * s, centerY + 0.5f * c, s, c, v0 + (v1 - v0) * t});
    }
}

MeshData Cube() {
    MeshData mesh;
    const Vector3 x{0.5f, 0, 0};
    const Vector3 y{0, 0.5f, 0};
    const Vector3 z{0, 0, 0.5f};
    AddQuad(mesh, -z, x, y, {0, 0, -1});
    AddQuad(mesh, z, -x, y, {0, 0, 1});
    AddQuad(mesh, -x, z, y, {-1, 0, 0});
    AddQuad(mesh, x, -z, y, {1, 0, 0});
    AddQuad(mesh, y, x, z, {0, 1, 0});
    AddQuad(mesh, -y, x, -z, {0, -1, 0});
    return mesh;
}

MeshData Sphere() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    AppendHemisphere(profile, 0.0f, true, 1.0f, 0.5f);
    profile.pop_back(); // the equator, again as the lower half's first ring
    AppendHemisphere(profile, 0.0f, false, 0.5f, 0.0f);
    AddRevolution(mesh, profile);
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    AddRevolution(mesh, {{0.0f, 1.0f, 0, 1, 1.0f},
                         {0.5f, 1.0f, 0, 1, 1.0f},
                         {0.5f, 1.0f, 1, 0, 1.0f},
                         {0.5f, -1.0f, 1, 0, 0.0f},
                         {0.5f, -1.0f, 0, -1, 0.0f},
                         {0.0f, -1.0f, 0, -1, 0.0f}});
    return mesh;
}

MeshData Capsule() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    AppendHemisphere(profile, 0.5f, true, 1.0f, 0.75f);
    AppendHemisphere(profile, -0.5f, false, 0.25f, 0.0f);
    AddRevolution(mesh, profile);
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    AddQuad(mesh, Vector3::Zero(), {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    AddQuad(mesh, Vector3::Zero(), {5.0f, 0, 0}, {0, 0, 5.0f}, {0, 1, 0});
    return mesh;
}

} // namespace

bool MeshPrimitives::IsBuiltin(std::string_view name) {
    for (std::string_view builtin : kNames) {
        if (builtin == name) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<const MeshData> MeshPrimitives::Create(std::string_view name) {
    using Maker = MeshData (*)();
    static constexpr std::array<Maker, kNames.size()> kMakers = {Cube,    Sphere, Cylinder,
                                                                 Capsule, Quad,   Plane};
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            auto mesh = std::make_shared<MeshData>(kMakers[i]());
            mesh->name = name;
            mesh->ComputeBounds();
            return mesh;
        }
    }
    return nullptr;
}

} // namespace engine
