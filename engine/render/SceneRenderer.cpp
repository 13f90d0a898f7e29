/*
 * Draws the 3D view from the lists of the render world: lit meshes with one shadow-casting key
 * light, skeletons as flat quads, and particles as glowing dots. Draw first gathers a Frame, a
 * plan of opaque and transparent items, then fits the light's box around the camera's view and the
 * opaque items, fills the shadow map, and draws opaque items, transparent items and particles in
 * that order. Meshes and textures are uploaded on first use while gathering and kept in Gpu
 * between frames. Create must have succeeded before Draw does anything.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/mesh/Meshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SkeletonRig.h"
#include "engine/render/Textures.h"
#include "engine/render/UiDrawable.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlTexture.h"
#include "engine/render/detail/GlTextureCache.h"
#include "engine/render/detail/SceneMatrix.h"
#include "engine/render/detail/SceneMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace engine {
namespace {

// Square depth texture of the key light. The view it covers is cut at the camera's shadow distance so that
// a far clip plane of 1000 does not spread the map's texels over empty space.
constexpr int kShadowMapSize = 2048;
// Depth bias against self-shadowing, in shadow-map texels' widths: a surface facing the light needs about
// one, one the light grazes a few. Measured in world units, a shadow does not vanish when the light's depth
// range grows (a wide floor far below) while the caster sits close above its receiver (a ball on a shelf).
constexpr float kFacingBiasTexels = 1.0f;
// The shader blends between the two by how squarely the surface faces the light: halfway, at a
// facing of 0.5, the bias is 2.5 texels.
constexpr float kGrazingBiasTexels = 4.0f;
// Texture units of the lit program. Create writes these numbers into its samplers once, and
// DrawMeshes binds the textures to the same units.
constexpr GLuint kColorUnit = 0;
constexpr GLuint kShadowUnit = 1;

// Besides the screen position it carries the point's place in the light's view, which the fragment
// shader compares with the shadow map. uLightViewProjection must therefore be the matrix the map
// was drawn with.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    // Mesh v runs up from the picture's bottom; the texture's rows run down from its top.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// The result is the tinted texture times the light, plus emission, which shadows do not darken. At
// uLighting 0 the light is plain 1, so the surface shows its own colour; at 1 it is the ambient
// light plus the key light scaled by facing and shadow. Surfaces turned away from the light skip
// the shadow lookup, as the key light adds nothing there. If three of the nine samples are fully
// blocked and the rest clear, Lit gives 6 / 9, about 0.67.
const char* const kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uLighting;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowTexel;
uniform vec2 uShadowBias; // (facing the light, grazed by it), in the shadow map's depth units
out vec4 fragColor;

// Share of the key light that reaches this point: 3 x 3 samples of the shadow map (percentage closer
// filtering), with a bias that grows as the light grazes the surface against self-shadowing stripes.
float Lit(float facing) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0) {
        return 1.0;
    }
    float bias = mix(uShadowBias.y, uShadowBias.x, facing);
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
        }
    }
    return sum / 9.0;
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    float facing = max(dot(normalize(vNormal), uToLight), 0.0);
    float lit = facing > 0.0 && uLighting > 0.0 ? Lit(facing) : 0.0;
    vec3 light = mix(vec3(1.0), uAmbient + uLightColor * facing * lit, uLighting);
    fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

// Applies the same model and light matrices as the lit shader, so that the stored depths and the
// compared ones belong to the same points.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Empty because the shadow framebuffer has no colour attachment; the depth is written without the
// shader's help.
const char* const kDepthFragment = R"(#version 330 core
void main() {
}
)";

// Sprite corners arrive already in world space, so there is no model matrix.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vCorner runs from -1 to 1 over the quad, so its length is the distance from the centre in radii.
// At 0.75 the smoothstep gives 0.5 and half the alpha is left; the quad's own corners, at about
// 1.41, are fully clear.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // A soft round dot: full inside half the radius, fading to nothing at the rim.
    float fade = 1.0 - smoothstep(0.5, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

/// Corner offsets of a sprite's two triangles (drawn without culling).
constexpr std::array<std::array<float, 2>, 6> kSpriteCorners = {
    {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
// Three floats of position, two of corner and four of colour. The attribute offsets in Create and
// the order of the values written in DrawParticles must both match this layout.
constexpr int kFloatsPerSpriteVertex = 9;

// One uploaded mesh, stored under its name in Gpu. The pair data set, gpu null records a failed
// upload, so it is not tried again until other data comes under that name.
struct MeshEntry {
    std::shared_ptr<const MeshData> data; // held so that a replaced mesh is not mistaken for this one
    std::unique_ptr<SceneMesh> gpu;       // null: the mesh cannot be drawn
};

/// The 3 x 3 matrix that carries mesh normals to world normals: the inverse transpose of rotation times
/// scale, which is rotation times the inverse scale.
std::array<float, 9> NormalMatrix(const Quaternion& rotation, const Vector3& scale) {
    // An axis scaled to nothing gives 0 instead of a division by zero. For a scale of (2, 1, 1)
    // the factors are (0.5, 1, 1): on a mesh stretched along x, a slanted normal leans away from
    // x.
    const auto inverse = [](float s) { return std::fabs(s) > Mathf::kEpsilon ? 1.0f / s : 0.0f; };
    const SceneMatrix m =
        SceneMatrix::Pose(Vector3::Zero(), rotation, {inverse(scale.x), inverse(scale.y), inverse(scale.z)});
    std::array<float, 9> out{};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Column by column, the order glUniformMatrix3fv reads when its transpose argument is
            // GL_FALSE.
            out[static_cast<size_t>(c * 3 + r)] = m.At(c, r);
        }
    }
    return out;
}

// The corners in the order x fastest, then y, then z: index 5 is (max.x, min.y, max.z). All eight
// are needed because after a rotation the two extreme corners alone no longer bound the box.
std::array<Vector3, 8> BoxCorners(const Vector3& min, const Vector3& max) {
    return {{{min.x, min.y, min.z},
             {max.x, min.y, min.z},
             {min.x, max.y, min.z},
             {max.x, max.y, min.z},
             {min.x, min.y, max.z},
             {max.x, min.y, max.z},
             {min.x, max.y, max.z},
             {max.x, max.y, max.z}}};
}

// Drops the alpha; used for emission, which is added to the colour and has no use for one.
Vector3 ToVector(const Color& c) {
    return {c.r, c.g, c.b};
}

} // namespace

// ---- GPU objects and one frame's plan ----------------------------------------------------------------

struct SceneRenderer::Gpu {
    GlProgram lit;
    GlProgram depth;
    GlProgram sprite;
    GlTextureCache textures;
    // The raw names stay 0 until Create makes them, and GL ignores 0 when deleting, so a
    // half-built Gpu can be destroyed too.
    GLuint shadowFramebuffer = 0;
    GLuint shadowMap = 0;
    GLuint spriteArray = 0;
    GLuint spriteBuffer = 0;
    // Keyed by mesh name; an entry is refilled when the name comes with another MeshData object.
    std::map<std::string, MeshEntry, std::less<>> meshes;
    // Scratch space of DrawParticles, kept here so that its memory is reused from frame to frame.
    std::vector<float> spriteVertices;

    // Needs the GL context that made the objects to be current, as do the member destructors that
    // run after it.
    ~Gpu() {
        // Member destructors free the programs, textures and meshes; these are the raw names.
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowMap);
        glDeleteVertexArrays(1, &spriteArray);
        glDeleteBuffers(1, &spriteBuffer);
    }
};

// The plan of a single Draw call, local to it. The Collect methods fill the item lists, Draw adds
// the light's matrix and bias, and the drawing methods read the result without changing it. Its
// mesh and texture pointers are borrowed, not owned.
struct SceneRenderer::Frame {
    struct Item {
        const SceneMesh* mesh;
        const GlTexture* texture;
        Color color;
        Vector3 emission;
        SceneMatrix model;
        std::array<float, 9> normalMatrix;
        float depth;                   // distance along the camera's forward axis, for sorting
        std::array<Vector3, 8> bounds; // world corners of the mesh's box
        bool rig = false;              // a skeleton's bone: unlit, both faces shown
        // Read for opaque items alone, since transparent ones are not drawn into the shadow map.
        bool castsShadow = true;
    };

    Vector3 cameraPosition;
    Quaternion cameraRotation;
    float aspect = 1.0f;
    SceneMatrix viewProjection;
    // Used twice: to draw the shadow map and to look it up while drawing the meshes.
    SceneMatrix lightViewProjection;
    std::array<float, 2> shadowBias{}; // facing and grazing, in the shadow map's depth units
    // Kept in the order collected; the depth test sorts out what hides what.
    std::vector<Item> opaque;
    // Sorted farthest first before drawing, because blending depends on the order.
    std::vector<Item> transparent;
};

// ---- Life ---------------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(Engine& engine) : mEngine(engine) {}

// Defined here, where Gpu is a complete type that mGpu can delete. The GL context must be current.
SceneRenderer::~SceneRenderer() = default;

// The direction is the way the light travels; DrawMeshes negates it to point towards the light. A
// direction of nearly zero length is refused, but the colour is taken over in either case.
void SceneRenderer::SetKeyLight(const Vector3& direction, const Color& color) {
    if (direction.SqrLength() < Mathf::kEpsilon) {
        Log::Warning("the key light needs a direction; keeping the one it has");
    } else {
        mLightDirection = direction;
    }
    mLightColor = color;
}

// Builds into a local Gpu and hands it to mGpu at the very end. On an early return the local one
// frees what was made so far, and mGpu stays as it was, so Draw does nothing after a failed first
// Create.
bool SceneRenderer::Create() {
    auto gpu = std::make_unique<Gpu>();
    if (!gpu->lit.Create("scene lit", kLitVertex, kLitFragment) ||
        !gpu->depth.Create("scene depth", kDepthVertex, kDepthFragment) ||
        !gpu->sprite.Create("scene sprite", kSpriteVertex, kSpriteFragment)) {
        return false;
    }
    gpu->textures.Create();

    // Setting up the shadow framebuffer replaces the bound one, so the caller's is noted here to
    // be bound again.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &gpu->shadowMap);
    glBindTexture(GL_TEXTURE_2D, gpu->shadowMap);
    // The null pointer reserves the storage without filling it; DrawShadowMap clears the map
    // before drawing into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map nothing is in shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Border texels hold the farthest depth, 1. Under the GL_LEQUAL comparison below a point at
    // any depth up to 1 passes against it and counts as lit.
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // The shader reads the map through a sampler2DShadow, which needs comparison switched on: a
    // lookup then returns the outcome of the depth test instead of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &gpu->shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gpu->shadowMap, 0);
    // With depth as the sole attachment, colour drawing and reading are switched off; a draw
    // buffer naming a missing colour attachment would make the framebuffer incomplete in GL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Bound again before the result is looked at, so that success and failure both leave the
    // caller's framebuffer in place.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Log::Error("the 3D view's shadow map framebuffer is incomplete");
        return false;
    }

    glGenVertexArrays(1, &gpu->spriteArray);
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call, so the buffer has to be bound before those calls.
    glBindVertexArray(gpu->spriteArray);
    glGenBuffers(1, &gpu->spriteBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->spriteBuffer);
    // 36 bytes with 4-byte floats: position at byte 0, corner at 12, colour at 20.
    constexpr GLsizei stride = kFloatsPerSpriteVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // glUniform calls act on the program in use. The values stay with the program, so setting the
    // samplers once is enough.
    gpu->lit.Use();
    glUniform1i(gpu->lit.Uniform("uTexture"), static_cast<GLint>(kColorUnit));
    glUniform1i(gpu->lit.Uniform("uShadowMap"), static_cast<GLint>(kShadowUnit));
    glUseProgram(0);
    mGpu = std::move(gpu);
    return true;
}

// Logs a message the first time its key is seen and stays quiet afterwards, which keeps a lasting
// fault from filling the log frame by frame. Callers prefix the key with the kind of thing, so a
// mesh and a picture of the same name do not silence each other; two renderers on objects of the
// same name share one warning.
void SceneRenderer::WarnOnce(const std::string& key, const std::string& message) {
    if (mWarned.insert(key).second) {
        Log::Warning(message);
    }
}

// ---- The frame ----------------------------------------------------------------------------------------

void SceneRenderer::Draw(const Viewport& viewport) {
    // The aspect ratio below divides by the height, so an empty viewport must not get past here.
    if (!mGpu || viewport.width <= 0 || viewport.height <= 0) {
        return;
    }
    const RenderWorld& world = mEngine.Service<RenderWorld>();
    if (world.Cameras().empty()) {
        if (!mCameraMissingReported) {
            Log::Warning("no camera in the scene; the 3D view stays empty");
            mCameraMissingReported = true;
        }
        return;
    }
    // Arms the warning again, so that losing the camera later is reported once more.
    mCameraMissingReported = false;
    // The camera that joined first is the one that draws; others are ignored. One that is disabled
    // and enabled again goes to the end of the list and may lose its place.
    const Camera& camera = *world.Cameras().front();

    Frame frame;
    const Transform& cameraTransform = camera.GetTransform();
    frame.cameraPosition = cameraTransform.Position();
    frame.cameraRotation = cameraTransform.Rotation();
    frame.aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // The orthographic size is half the view's height: a size of 5 with an aspect of 2 shows 10
    // units by 20.
    const float halfHeight = camera.OrthographicSize();
    const SceneMatrix projection =
        camera.Orthographic()
            ? SceneMatrix::Orthographic(-halfHeight * frame.aspect, halfHeight * frame.aspect, -halfHeight,
                                        halfHeight, camera.NearClip(), camera.FarClip())
            : SceneMatrix::Perspective(camera.FieldOfView(), frame.aspect, camera.NearClip(),
                                       camera.FarClip());
    // Read right to left: world to camera space first, then the projection.
    frame.viewProjection = projection * SceneMatrix::CameraView(frame.cameraPosition, frame.cameraRotation);
    // Both collections come before the light is fitted, which needs the boxes of the opaque items.
    // Meshes go first, so a transparent mesh at the same depth as a skeleton is drawn before it.
    CollectMeshes(frame);
    CollectSkeletons(frame);
    // Farthest first for blending. The sort must be stable: the bones of a skeleton share one
    // depth and rely on keeping their order.
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(),
                     [](const Frame::Item& a, const Frame::Item& b) { return a.depth > b.depth; });

    // The key light covers the camera's view up to the shadow distance, and reaches back towards the
    // light far enough to take in every mesh that may cast into it.
    const float nearClip = camera.NearClip();
    // With a near plane of 0.3, a far plane of 1000 and a shadow distance of 50, the covered slice
    // ends at 50.3.
    const float farClip = std::min(camera.FarClip(), nearClip + camera.ShadowDistance());
    const Vector3 forward = frame.cameraRotation * Vector3::Forward();
    const Vector3 right = frame.cameraRotation * Vector3::Right();
    const Vector3 up = frame.cameraRotation * Vector3::Up();
    // The eight corners of that slice of the view: four on its near plane, four on its far one.
    std::vector<Vector3> corners;
    for (float distance : {nearClip, farClip}) {
        // Half the view's height at this distance. In perspective it grows with distance: a field
        // of view of 60 degrees gives about 5.77 at distance 10. An orthographic view has the same
        // height throughout.
        const float h = camera.Orthographic()
                            ? halfHeight
                            : distance * std::tan(camera.FieldOfView() * 0.5f * Mathf::kDeg2Rad);
        const float w = h * frame.aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners.push_back(frame.cameraPosition + forward * distance + right * (sx * w) +
                                  up * (sy * h));
            }
        }
    }
    // The average of the corners gives the light's view its origin. The box is measured in that
    // view afterwards, so its limits need not lie evenly around this point.
    Vector3 center;
    for (const Vector3& c : corners) {
        center += c / static_cast<float>(corners.size());
    }
    const SceneMatrix lightView = SceneMatrix::LookAlong(center, mLightDirection);
    constexpr float kInf = std::numeric_limits<float>::max();
    // The limits start inside out, so that the first point sets both ends.
    Vector3 lo{kInf, kInf, kInf};
    Vector3 hi{-kInf, -kInf, -kInf};
    // Takes a point into the light's view and grows the box to hold it, sideways too when widen is
    // set. Meshes stretch the depth alone: a far-off one then cannot spread the map's texels over
    // ground the camera does not see, yet a caster between the light and the view is still kept.
    const auto extend = [&](const Vector3& worldPoint, bool widen) {
        const Vector3 p = lightView.TransformAffine(worldPoint);
        if (widen) {
            lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
            hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
        }
        lo.z = std::min(lo.z, p.z), hi.z = std::max(hi.z, p.z);
    };
    for (const Vector3& c : corners) {
        extend(c, true);
    }
    // Opaque items suffice, as DrawShadowMap draws no others. Those that cast no shadow are
    // measured as well.
    for (const Frame::Item& item : frame.opaque) {
        for (const Vector3& c : item.bounds) {
            extend(c, false);
        }
    }
    // Eye space looks along -z: the nearest point has the largest z.
    frame.lightViewProjection =
        SceneMatrix::Orthographic(lo.x, hi.x, lo.y, hi.y, -hi.z - 0.1f, -lo.z + 0.1f) * lightView;
    // World units one shadow texel covers, taken along the wider side of the box: 40 units over
    // 2048 texels is about 0.02.
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(kShadowMapSize);
    // The 0.2 stands for the margin of 0.1 at either end of the box. Limits of -25 and -5 give
    // planes at 4.9 and 25.1, a range of 20.2.
    const float depthRange = hi.z - lo.z + 0.2f;
    // An orthographic projection spreads depth evenly over 0 to 1, so dividing by the range turns
    // world units into the map's units. A texel of 0.02 over a range of 20 gives biases of 0.001
    // and 0.004.
    frame.shadowBias = {kFacingBiasTexels * texel / depthRange, kGrazingBiasTexels * texel / depthRange};

    // DrawShadowMap leaves its own framebuffer bound, so the target is noted before and bound
    // again after.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    DrawShadowMap(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));

    // The shadow map was drawn with a viewport of its own size, which has to be replaced here.
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // glClear ignores the viewport but obeys the scissor; without this the camera's clear colour
    // would paint over the bars around the view.
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    const Color& clear = camera.ClearColor();
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // The depth mask holds back glClear as well, so it must be on for the depth buffer to be
    // cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Meshes come first, because particles are tested against the depth they leave behind.
    DrawMeshes(frame);
    DrawParticles(frame);

    // Leave the state as the next pass expects to find it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

// Turns the listed mesh renderers into items, uploading meshes and textures that are new. A
// renderer without a mesh or with one that cannot be drawn is passed over; one without a material
// is drawn plain white, without emission, as an opaque item.
void SceneRenderer::CollectMeshes(Frame& frame) {
    Gpu& gpu = *mGpu;
    const Vector3 forward = frame.cameraRotation * Vector3::Forward();
    for (const MeshRenderer* renderer : mEngine.Service<RenderWorld>().MeshRenderers()) {
        const std::shared_ptr<const MeshData>& data = renderer->GetMesh();
        if (!data) {
            WarnOnce("renderer:" + renderer->Object().Name(),
                     "renderer on \"" + renderer->Object().Name() + "\" has no mesh; it is not drawn");
            continue;
        }
        // Null means the mesh cannot be drawn; UploadedMesh has warned about it.
        const SceneMesh* mesh = UploadedMesh(data);
        if (mesh == nullptr) {
            continue;
        }
        const Material* material = renderer->GetMaterial().get();
        const GlTexture* texture = material != nullptr && !material->texture.empty()
                                       ? UploadedTexture(material->texture)
                                       : &gpu.textures.White();

        const Transform& transform = renderer->GetTransform();
        const Vector3 position = transform.Position();
        const Quaternion rotation = transform.Rotation();
        const Vector3 scale = transform.LossyScale();
        // The values follow the order of Item's fields, so a change to that struct must be matched
        // here and in CollectSkeletons. The empty braces leave the box to the loop below.
        Frame::Item item{mesh,
                         texture,
                         material ? material->color : Color::White(),
                         material ? ToVector(material->emission) : Vector3::Zero(),
                         SceneMatrix::Pose(position, rotation, scale),
                         NormalMatrix(rotation, scale),
                         Vector3::Dot(position - frame.cameraPosition, forward),
                         {},
                         false,
                         renderer->CastShadows()};
        const std::array<Vector3, 8> local = BoxCorners(data->bounds.min, data->bounds.max);
        for (size_t i = 0; i < local.size(); ++i) {
            item.bounds[i] = item.model.TransformAffine(local[i]);
        }
        (material && material->Transparent() ? frame.transparent : frame.opaque).push_back(item);
    }
}

// Returns the GPU copy of the mesh, or null when it cannot be drawn. The comparison is between
// objects, not contents: the same object is uploaded once, while a new one under an old name
// replaces the earlier copy.
const SceneMesh* SceneRenderer::UploadedMesh(const std::shared_ptr<const MeshData>& data) {
    MeshEntry& entry = mGpu->meshes[data->name];
    if (entry.data != data) {
        entry.data = data;
        entry.gpu = std::make_unique<SceneMesh>();
        if (!entry.gpu->Upload(*data)) {
            // The failed copy is dropped but the data stays in the entry, so the next frame finds
            // a match and returns null without uploading again.
            entry.gpu.reset();
            // When Check finds no fault in the data, the message blames the upload instead.
            const char* fault = data->Check();
            WarnOnce("mesh:" + data->name, "mesh \"" + data->name + "\" cannot be drawn (" +
                                               (fault ? fault : "upload failed") + "); it is left out");
        }
    }
    return entry.gpu.get();
}

// Gives a texture in every case: a picture that cannot be had is replaced by plain white, which
// leaves the material's colour unchanged when multiplied with it.
const GlTexture* SceneRenderer::UploadedTexture(const std::string& name) {
    // The Textures cache logs a picture it cannot read, once; the material's colour still shows.
    const GlTextureCache::Found found = mGpu->textures.Find(mEngine.Service<Textures>().Load(name));
    if (found.failedNow) {
        WarnOnce("texture:" + name, "picture \"" + name + "\" cannot be drawn; it shows plain white");
    }
    return found.texture != nullptr ? found.texture : &mGpu->textures.White();
}

// Adds one flat quad for each bone of the skeletons that stand in the world. They go to the
// transparent list in pose order, so later bones are blended over earlier ones, and they cast no
// shadow.
void SceneRenderer::CollectSkeletons(Frame& frame) {
    const RenderWorld& world = mEngine.Service<RenderWorld>();
    if (world.SkeletonAnimations().empty()) {
        return;
    }
    const std::shared_ptr<const MeshData> quad = mEngine.Service<Meshes>().Load("quad");
    const SceneMesh* mesh = quad ? UploadedMesh(quad) : nullptr;
    if (mesh == nullptr) {
        return;
    }
    // Skeletons on an interface canvas are drawn there, at their rectangle, not in the world.
    std::set<const SkeletonAnimation*> onInterface;
    // The set is built anew each frame, so a skeleton that moves to or from an interface graphic
    // changes sides at once.
    for (const UiDrawable* graphic : world.UiGraphics()) {
        if (const SkeletonAnimation* skeleton = graphic->DrawnSkeleton()) {
            onInterface.insert(skeleton);
        }
    }
    const Vector3 forward = frame.cameraRotation * Vector3::Forward();
    for (const SkeletonAnimation* skeleton : world.SkeletonAnimations()) {
        if (onInterface.count(skeleton) != 0) {
            continue;
        }
        const std::vector<SkeletonRig::Placement> pose = skeleton->Pose();
        if (pose.empty()) {
            continue;
        }
        // Bones and placements are matched by index, so the rig must have at least as many bones
        // as the pose has entries.
        const std::vector<SkeletonRig::Bone>& bones = skeleton->Data()->rig.Bones();
        const Transform& transform = skeleton->GetTransform();
        const Vector3 position = transform.Position();
        const SceneMatrix object = SceneMatrix::Pose(position, transform.Rotation(), transform.LossyScale());
        // Every bone sorts at the object's depth, so that the stable sort keeps parents under children.
        const float depth = Vector3::Dot(position - frame.cameraPosition, forward);
        for (size_t i = 0; i < pose.size(); ++i) {
            const SkeletonRig::Bone& bone = bones[i];
            const SkeletonRig::Placement& placed = pose[i];
            // The bone's flat placement as a matrix: its two axes fill columns 0 and 1 and its
            // origin column 3. With axes (0, 2) and (-1, 0) and origin (3, 4), the quad's point
            // (0.5, 0.5) lands at (2.5, 5).
            SceneMatrix local;
            local.At(0, 0) = placed.axisX.x;
            local.At(0, 1) = placed.axisX.y;
            local.At(1, 0) = placed.axisY.x;
            local.At(1, 1) = placed.axisY.y;
            local.At(3, 0) = placed.origin.x;
            local.At(3, 1) = placed.origin.y;
            Color color = bone.color;
            // The pose fades the bone on top of the colour's own alpha: 0.8 at a placement alpha
            // of 0.5 becomes 0.4.
            color.a *= placed.alpha;
            const GlTexture* texture =
                bone.picture.empty() ? &mGpu->textures.White() : UploadedTexture(bone.picture);
            // Rigs are drawn unlit, so an identity normal matrix will do, and the box stays empty
            // because the light is fitted to opaque items alone.
            frame.transparent.push_back(Frame::Item{mesh,
                                                    texture,
                                                    color,
                                                    Vector3::Zero(),
                                                    object * local,
                                                    NormalMatrix(Quaternion::Identity(), Vector3::One()),
                                                    depth,
                                                    {},
                                                    true});
        }
    }
}

// Fills the shadow map with the depth of the casting opaque items as the light sees them. It
// leaves its framebuffer, viewport and depth state set; Draw restores the framebuffer and
// viewport.
void SceneRenderer::DrawShadowMap(const Frame& frame) {
    Gpu& gpu = *mGpu;
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // A scissor left on by an earlier pass would clip both the clear and the casters.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast: the light's view may mirror the world, and open meshes (a plane) cast too.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depths away from the light, more so on steep surfaces, in addition to the
    // bias the lit shader applies.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    gpu.depth.Use();
    glUniformMatrix4fv(gpu.depth.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       frame.lightViewProjection.Data());
    const GLint model = gpu.depth.Uniform("uModel");
    for (const Frame::Item& item : frame.opaque) {
        if (item.castsShadow) {
            glUniformMatrix4fv(model, 1, GL_FALSE, item.model.Data());
            item.mesh->Draw();
        }
    }
    // Left on, it would also shift the depth of the meshes drawn into the view.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the opaque items, then the transparent ones, with the lit program. It expects the shadow
// map to be filled and the transparent list to be sorted, and leaves blending on and depth writing
// off.
void SceneRenderer::DrawMeshes(const Frame& frame) {
    Gpu& gpu = *mGpu;
    gpu.lit.Use();
    glUniformMatrix4fv(gpu.lit.Uniform("uViewProjection"), 1, GL_FALSE, frame.viewProjection.Data());
    glUniformMatrix4fv(gpu.lit.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       frame.lightViewProjection.Data());
    const Vector3 toLight = -mLightDirection.Normalized();
    glUniform3f(gpu.lit.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(gpu.lit.Uniform("uLightColor"), mLightColor.r, mLightColor.g, mLightColor.b);
    glUniform3f(gpu.lit.Uniform("uAmbient"), mAmbient.r, mAmbient.g, mAmbient.b);
    // One texel in texture coordinates, the step between the nine shadow samples.
    glUniform1f(gpu.lit.Uniform("uShadowTexel"), 1.0f / kShadowMapSize);
    glUniform2f(gpu.lit.Uniform("uShadowBias"), frame.shadowBias[0], frame.shadowBias[1]);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, gpu.shadowMap);
    const GLint model = gpu.lit.Uniform("uModel");
    const GLint normalMatrix = gpu.lit.Uniform("uNormalMatrix");
    const GLint color = gpu.lit.Uniform("uColor");
    const GLint emission = gpu.lit.Uniform("uEmission");
    const GLint lighting = gpu.lit.Uniform("uLighting");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Mesh fronts run clockwise as seen from the front, and the view keeps that on screen (see
    // SceneMatrix::CameraView); GL's default is the other way round.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Sets what differs between items; the view and light uniforms above hold for both lists.
    // Culling is set per item because rigs and meshes are mixed in the transparent list.
    const auto draw = [&](const Frame::Item& item) {
        glUniformMatrix4fv(model, 1, GL_FALSE, item.model.Data());
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, item.normalMatrix.data());
        glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3f(emission, item.emission.x, item.emission.y, item.emission.z);
        glUniform1f(lighting, item.rig ? 0.0f : 1.0f);
        // A rig is a flat cut-out that shows from either side.
        item.rig ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
        item.texture->Bind(kColorUnit);
        item.mesh->Draw();
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Frame::Item& item : frame.opaque) {
        draw(item);
    }
    // See-through surfaces after every opaque one, farthest first, tested against the opaque depth but not
    // writing their own, so one behind another still shows through it.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Frame::Item& item : frame.transparent) {
        draw(item);
    }
}

// Gathers the live particles of the listed systems into one buffer and draws them with a single
// call. Each becomes two triangles spanned by the camera's right and up axes, so it faces the view
// whatever way the camera turns.
void SceneRenderer::DrawParticles(const Frame& frame) {
    Gpu& gpu = *mGpu;
    std::vector<float>& vertices = gpu.spriteVertices;
    vertices.clear();
    const Vector3 right = frame.cameraRotation * Vector3::Right();
    const Vector3 up = frame.cameraRotation * Vector3::Up();
    for (const ParticleSystem* system : mEngine.Service<RenderWorld>().ParticleSystems()) {
        for (const ParticleSystem::Particle& p : system->LiveParticles()) {
            // The corners lie at -1 and 1, two units apart, so half the size gives a sprite of the
            // full width.
            const float half = p.size * 0.5f;
            for (const auto& corner : kSpriteCorners) {
                const Vector3 at = p.position + right * (corner[0] * half) + up * (corner[1] * half);
                vertices.insert(vertices.end(), {at.x, at.y, at.z, corner[0], corner[1], p.color.r, p.color.g,
                                                 p.color.b, p.color.a});
            }
        }
    }
    if (vertices.empty()) {
        return;
    }
    gpu.sprite.Use();
    glUniformMatrix4fv(gpu.sprite.Uniform("uViewProjection"), 1, GL_FALSE, frame.viewProjection.Data());
    glBindVertexArray(gpu.spriteArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.spriteBuffer);
    // Replaces the buffer's whole storage, so the number of particles may change freely between
    // frames.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Sparks add their light to what is behind them. Blended over it instead, pale dots on the dark
    // board came out as flat grey discs the size of balls, which players took for balls drawn wrong.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Sprites are hidden by meshes in front of them but do not hide one another. Added light comes
    // to the same sum in any order, so they need no sorting.
    glDepthMask(GL_FALSE);
    // The count is in vertices: 100 particles are 5400 floats, or 600 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kFloatsPerSpriteVertex));
}

} // namespace engine
