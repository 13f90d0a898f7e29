/*
 * Clears the window's target and runs the added passes over it in the Render phase, and can copy
 * the result back into memory. SetTarget must have given a positive size first, otherwise OnRender
 * leaves the target untouched. OnRender stores the framebuffer it found bound and ReadFrame later
 * reads from that same one, so a picture can be had once a frame has been drawn.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"

#include <epoxy/gl.h>

#include <cstring>

namespace engine {

Renderer::Renderer(Engine& engine) : mEngine(engine) {
    mEngine.AddModule(this);
}

Renderer::~Renderer() {
    mEngine.RemoveModule(this);
    // Passes free their GL objects while the context is still current.
    mPasses.clear();
}

bool Renderer::AddPass(std::unique_ptr<RenderPass> pass) {
    // A null pass is refused before Create is called on it; a pass whose Create fails is destroyed
    // with its pointer on return.
    if (pass == nullptr || !pass->Create()) {
        return false;
    }
    mPasses.push_back(std::move(pass));
    return true;
}

void Renderer::SetTarget(int width, int height, const Viewport& viewport) {
    mWidth = width;
    mHeight = height;
    mViewport = viewport;
}

void Renderer::OnRender() {
    if (mWidth <= 0 || mHeight <= 0) {
        return;
    }
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    mFramebuffer = static_cast<unsigned>(bound);

    // glClear obeys the scissor test but not the viewport, so a scissor left on would keep part of
    // the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, mWidth, mHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    mDrawn = true;
    // With an empty viewport the cleared target still counts as a drawn frame, so ReadFrame then
    // gives a black picture.
    if (mViewport.width <= 0 || mViewport.height <= 0) {
        return;
    }
    for (const std::unique_ptr<RenderPass>& pass : mPasses) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
        glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
        pass->Draw(mViewport);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
}

RgbaImage Renderer::ReadFrame() const {
    RgbaImage image;
    if (!mDrawn) {
        return image;
    }
    image.width = mWidth;
    image.height = mHeight;
    const size_t row = static_cast<size_t>(mWidth) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(mHeight));
    GLint readBefore = 0;
    GLint drawBefore = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBefore);
    GLint samples = 0;
    // GL_SAMPLES describes the draw framebuffer, so the frame's own is bound there before asking.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    glGetIntegerv(GL_SAMPLES, &samples);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    // Pixels cannot be read from a multisampled framebuffer: its samples are resolved into a plain one.
    GLuint resolved = 0;
    GLuint resolvedColor = 0;
    if (samples > 0) {
        glGenFramebuffers(1, &resolved);
        glGenRenderbuffers(1, &resolvedColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mWidth, mHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor);
        glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Both bindings go back to what the caller had before the temporary framebuffer is deleted.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBefore));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBefore));
    if (resolved != 0) {
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &resolvedColor);
    }
    image.pixels.resize(bottomUp.size());
    // GL returns the bottom row first: with a height of 3, row 0 of the picture comes from row 2
    // of the buffer.
    for (int y = 0; y < mHeight; ++y) {
        std::memcpy(&image.pixels[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(mHeight - 1 - y) * row], row);
    }
    // The picture is opaque; a framebuffer without alpha bits would otherwise leave holes in the file.
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255;
    }
    return image;
}

} // namespace engine
