#pragma once

#include "tests/support/VirtualDisplay.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

/// An OpenGL 3.3 core context on a hidden SDL window (on a private Xvfb when there is no display), with an
/// offscreen framebuffer of the given size bound for drawing, so that pixel checks do not depend on how
/// the window system treats hidden windows. Construct it first in a test; check Ok(). SDL's video part stays
/// up for the rest of the process: closing it unloads the GL driver, whose few start-up buffers then show as
/// leaks of an unknown module in the sanitizer build.
class GlTestContext {
public:
    GlTestContext(int width, int height) : mWidth(width), mHeight(height) {
        if (!VirtualDisplay::Ensure(mError)) {
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            mError = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        mVideo = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        mWindow = SDL_CreateWindow("velmoor-test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow == nullptr) {
            mError = std::string("SDL window: ") + SDL_GetError();
            return;
        }
        mContext = SDL_GL_CreateContext(mWindow);
        if (mContext == nullptr) {
            mError = std::string("GL 3.3 core context: ") + SDL_GetError();
            return;
        }
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glGenRenderbuffers(1, &mColor);
        glBindRenderbuffer(GL_RENDERBUFFER, mColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
        glGenRenderbuffers(1, &mDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            mError = "offscreen framebuffer incomplete";
            return;
        }
        glViewport(0, 0, width, height);
        mOk = true;
    }
    ~GlTestContext() {
        if (mContext != nullptr) {
            glDeleteFramebuffers(1, &mFramebuffer);
            glDeleteRenderbuffers(1, &mColor);
            glDeleteRenderbuffers(1, &mDepth);
            SDL_GL_DeleteContext(mContext);
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
        }
    }
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool Ok() const { return mOk; }
    /// Why the context could not be made.
    const std::string& Error() const { return mError; }
    SDL_Window* Window() const { return mWindow; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    /// The offscreen framebuffer the context draws into (bound at construction; bind it again after code
    /// that binds its own).
    GLuint Framebuffer() const { return mFramebuffer; }

    /// The framebuffer's pixels as RGBA rows, bottom row first (GL's order).
    std::vector<uint8_t> ReadPixels() const {
        std::vector<uint8_t> pixels(static_cast<size_t>(mWidth) * mHeight * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    /// One pixel of ReadPixels' result, x from the left and y from the bottom.
    static const uint8_t* At(const std::vector<uint8_t>& pixels, int width, int x, int y) {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }

private:
    int mWidth;
    int mHeight;
    bool mVideo = false;
    bool mOk = false;
    std::string mError;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    GLuint mFramebuffer = 0;
    GLuint mColor = 0;
    GLuint mDepth = 0;
};

} // namespace testsupport
