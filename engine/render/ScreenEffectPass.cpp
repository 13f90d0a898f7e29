/*
 * Each Draw looks up the effect, finds or builds its shader program, copies the view out of the
 * framebuffer that is bound for drawing, then draws one triangle over that same framebuffer with
 * the copy as input. All GL objects sit in one Gl struct that exists only after Create has
 * succeeded, and Draw does nothing without it. Programs stay cached by shader path, while the
 * frame texture is reused until the view's size or format changes. Both Draw and CopyView note
 * failures in mWarned, so that a lasting fault does not fill the log.
 */
#include "engine/render/ScreenEffectPass.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ScreenEffect.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {
namespace {

// One triangle that covers the view; vUv runs 0 ... 1 across it.
constexpr const char* kVertexSource = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr GLuint kFrameUnit = 0;
constexpr GLuint kLookupUnit = 1;

/// The colour attachment the bound read framebuffer reads from, as the attachment queries name it.
GLenum ReadAttachment(GLuint framebuffer) {
    GLint buffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &buffer);
    if (framebuffer != 0) {
        return static_cast<GLenum>(buffer);
    }
    // For the window's own framebuffer GL_READ_BUFFER answers with GL_BACK or GL_FRONT, but the
    // attachment query wants one exact buffer, such as GL_BACK_LEFT. A framebuffer object already
    // answers with an attachment name, which is returned above unchanged.
    return buffer == GL_FRONT ? GL_FRONT_LEFT
                              : (buffer == GL_BACK ? GL_BACK_LEFT : static_cast<GLenum>(buffer));
}

} // namespace

struct ScreenEffectPass::Gl {
    GLuint vao = 0;
    GLuint framebuffer = 0;
    GLuint frame = 0;
    // Size and format of the storage that the frame texture has now. The zeros match no view that
    // Draw lets through, so the first copy always allocates.
    int frameWidth = 0;
    int frameHeight = 0;
    GLint frameFormat = 0;
    // Null for a shader that could not be built, so that it is not tried every frame.
    std::map<std::string, std::unique_ptr<GlProgram>> programs;
    GlTexture lookup;
    const RgbaImage* lookupSource = nullptr;

    // Needs the GL context to be current. Names that are still 0 are ignored by the glDelete
    // calls, so a half-filled Gl from a failed Create can be destroyed as well.
    ~Gl() {
        glDeleteVertexArrays(1, &vao);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &frame);
    }
};

ScreenEffectPass::ScreenEffectPass(Engine& engine) : mEngine(engine) {}

// Defined here because the unique_ptr can only delete Gl where the struct is complete.
ScreenEffectPass::~ScreenEffectPass() = default;

bool ScreenEffectPass::Create() {
    auto gl = std::make_unique<Gl>();
    glGenVertexArrays(1, &gl->vao);
    glGenFramebuffers(1, &gl->framebuffer);
    glGenTextures(1, &gl->frame);
    if (gl->vao == 0 || gl->framebuffer == 0 || gl->frame == 0) {
        Log::Error("screen effects: the GL context gives no buffers; effects are not drawn");
        return false;
    }
    // Handed over only when every name was given; after a failure mGl stays null.
    mGl = std::move(gl);
    return true;
}

const ScreenEffect* ScreenEffectPass::CurrentEffect() const {
    const RenderWorld& world = mEngine.Service<RenderWorld>();
    if (world.Cameras().empty()) {
        return nullptr;
    }
    const ScreenEffect* effect = world.Cameras().front()->Object().GetComponent<ScreenEffect>();
    if (effect == nullptr || !effect->Enabled() || !effect->Visible() || effect->Shader().empty()) {
        return nullptr;
    }
    return effect;
}

// Leaves `target` bound for both reading and drawing, whether or not the copy worked, so the
// caller can draw straight on.
bool ScreenEffectPass::CopyView(const Viewport& viewport, unsigned target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    // Resolving a multisampled view needs a texture of the very format it has; alpha is what varies.
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, ReadAttachment(target),
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    const GLint format = alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
    if (mGl->frameWidth != viewport.width || mGl->frameHeight != viewport.height ||
        mGl->frameFormat != format) {
        glBindTexture(GL_TEXTURE_2D, mGl->frame);
        glTexImage2D(GL_TEXTURE_2D, 0, format, viewport.width, viewport.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps, and this texture has only level 0, so it
        // would not be complete without this. Clamping below makes a shader that samples past the
        // border get the edge pixel instead of the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mGl->framebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mGl->frame, 0);
        mGl->frameWidth = viewport.width;
        mGl->frameHeight = viewport.height;
        mGl->frameFormat = format;
    }
    // Drops errors left by earlier GL calls, so that the check after the blit sees only those of
    // the copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mGl->framebuffer);
    // Source and destination have the same size, which a multisample resolve demands and which
    // makes GL_NEAREST an exact copy. The view's corner moves to 0, 0: a view of 800 x 600 at 100,
    // 50 is read from 100, 50 to 900, 650.
    glBlitFramebuffer(viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height, 0, 0,
                      viewport.width, viewport.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const GLenum error = glGetError();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    if (error != GL_NO_ERROR) {
        if (mWarned.insert("copy").second) {
            Log::Warning("screen effects: the view cannot be copied (GL error " + std::to_string(error) +
                         "); effects are not drawn");
        }
        return false;
    }
    return true;
}

void ScreenEffectPass::Draw(const Viewport& viewport) {
    const ScreenEffect* effect = CurrentEffect();
    // The size check also keeps the aspect division below from dividing by zero.
    if (!mGl || effect == nullptr || viewport.width <= 0 || viewport.height <= 0) {
        return;
    }
    // The lookup adds an empty slot for a new path. A build is tried while the slot is null and
    // the path has no entry in mWarned, so a failed shader is not tried again during the pass's
    // life.
    std::unique_ptr<GlProgram>& program = mGl->programs[effect->Shader()];
    if (program == nullptr && mWarned.count("shader " + effect->Shader()) == 0) {
        const std::optional<std::string> source = mEngine.GetResources().LoadText(effect->Shader());
        auto built = std::make_unique<GlProgram>();
        if (!source) {
            Log::Warning("screen effects: no shader \"" + effect->Shader() + "\"; its effect is not drawn");
        } else if (built->Create(effect->Shader(), kVertexSource, source->c_str())) {
            program = std::move(built);
        }
        if (program == nullptr) {
            mWarned.insert("shader " + effect->Shader());
        }
    }
    if (program == nullptr) {
        return;
    }
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const auto target = static_cast<unsigned>(bound);
    // The copy has to come before the draw, since the shader cannot sample the framebuffer it is
    // writing to.
    if (!CopyView(viewport, target)) {
        return;
    }
    if (effect->Lookup().get() != mGl->lookupSource) {
        mGl->lookupSource = effect->Lookup().get();
        if (mGl->lookupSource != nullptr) {
            mGl->lookup.Upload(*mGl->lookupSource);
        }
    }

    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The triangle must replace every pixel of the view, so no test, culling or blending left on
    // by an earlier pass may interfere.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Must precede the glUniform calls, which write to the program in use.
    program->Use();
    glActiveTexture(GL_TEXTURE0 + kFrameUnit);
    glBindTexture(GL_TEXTURE_2D, mGl->frame);
    glUniform1i(program->Uniform("uFrame"), static_cast<GLint>(kFrameUnit));
    if (mGl->lookupSource != nullptr && mGl->lookup.Valid()) {
        mGl->lookup.Bind(kLookupUnit);
        glUniform1i(program->Uniform("uLookup"), static_cast<GLint>(kLookupUnit));
    }
    const std::vector<std::array<float, 4>>& points = effect->Points();
    // With 20 points the first 16 are sent. With none, front() must not be called, and a count of
    // 0 tells the shader to ignore values kept from an earlier frame.
    const int count = std::min(static_cast<int>(points.size()), ScreenEffect::kMaxPoints);
    if (count > 0) {
        glUniform4fv(program->Uniform("uPoints"), count, points.front().data());
    }
    glUniform1i(program->Uniform("uPointCount"), count);
    glUniform1f(program->Uniform("uAspect"),
                static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    for (const auto& [name, value] : effect->Floats()) {
        glUniform1f(program->Uniform(name.c_str()), value);
    }
    for (const auto& [name, value] : effect->Colors()) {
        glUniform4f(program->Uniform(name.c_str()), value.r, value.g, value.b, value.a);
    }
    // The core profile refuses to draw without a vertex array, even though this one has no
    // attributes. The vertex shader turns ids 0, 1 and 2 into the positions (-1, -1), (3, -1) and
    // (-1, 3), which enclose the whole view.
    glBindVertexArray(mGl->vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    ++mDrawnFrames;
}

} // namespace engine
