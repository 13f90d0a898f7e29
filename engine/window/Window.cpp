/*
 * Opens the game's SDL window with an OpenGL context, feeds its input to the engine and shows the
 * finished frames. PollEvents begins a frame: it handles the waiting events, follows size changes
 * and binds the window's own framebuffer for drawing. Present ends it: it takes a requested
 * screenshot, resolves the framebuffer into the window, swaps, and waits out the rest of the frame
 * time. UpdateSize keeps letterbox, framebuffer and renderer at one size, and pointer positions go
 * through that letterbox. A hidden window does the same without ever swapping.
 */
#include "engine/window/Window.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/PngEncoder.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <ctime>
#include <thread>

namespace engine {
namespace {

// The shortest time a frame may take, about 16.7 ms. It caps the rate at 60 frames a second where
// vsync does not, as with a hidden window or a faster display.
constexpr std::chrono::duration<double> kShortestFrame(1.0 / 60.0);

// Edges are smoothed by drawing into a multisampled framebuffer of our own and resolving it into the
// window (or the hidden window's picture) at the end of the frame: window systems differ in whether they
// offer multisampled visuals (Xvfb's GLX may not), framebuffer objects are there wherever GL 3.3 is.
constexpr int kWantedSamples = 4;

// The attributes must be set before the window is made, since SDL picks the window's pixel format
// by them. Multisampling is turned off for the window itself because the smoothing happens in the
// framebuffer of our own.
SDL_Window* CreateSdlWindow(const WindowOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, flags);
}

} // namespace

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowOptions& options) {
    std::unique_ptr<Window> window(new Window(engine, options.hidden));
    // On failure the half-made window is destroyed on return, so the destructor has to cope with a
    // missing window or context.
    if (!window->Create(options)) {
        return nullptr;
    }
    return window;
}

Window::Window(Engine& engine, bool hidden) : mEngine(engine), mHidden(hidden) {}

// The steps build on each other: video, window, context, framebuffer, renderer, sizes. UpdateSize
// needs the renderer and therefore comes after it.
bool Window::Create(const WindowOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("cannot open a window of " + std::to_string(options.width) + " x " +
                   std::to_string(options.height) + " points");
        return false;
    }
    // SDL's video part stays up once started, for the life of the process: closing it unloads the GL
    // driver, and a later window (tests open many) would load it again for nothing.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    // When the display named cannot be reached SDL falls back to drawing nowhere; a player would get a
    // game running without a picture.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!mHidden && (driver == "offscreen" || driver == "dummy")) {
        Log::Error("cannot open a window: no window system answers (only SDL's " + driver + " video driver)");
        return false;
    }
    mWindow = CreateSdlWindow(options);
    if (mWindow != nullptr) {
        mContext = SDL_GL_CreateContext(mWindow);
    }
    // Covers both failures: without a window no context was tried, and SDL_GetError still tells
    // the reason.
    if (mContext == nullptr) {
        Log::Error(std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    if (!MakeTargets()) {
        return false;
    }
    // A hidden window is never swapped, so there is no display to wait for.
    if (mHidden) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("no vsync; frames are paced by the clock");
        SDL_GL_SetSwapInterval(0);
    }
    mRenderer = std::make_unique<Renderer>(mEngine);
    UpdateSize();
    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string(mHidden ? "hidden window" : "window") + " " + std::to_string(mDrawableWidth) +
              " x " + std::to_string(mDrawableHeight) + " pixels on " + SDL_GetCurrentVideoDriver() +
              ", GL renderer " + (glRenderer != nullptr ? glRenderer : "unknown") + ", " +
              (mSamples > 0 ? std::to_string(mSamples) + "x multisampling" : "no multisampling"));
    // Taken last, so the time spent on opening does not count into the first frame's length.
    mFrameStart = std::chrono::steady_clock::now();
    return true;
}

// Renderer and framebuffer hold GL objects, so they go first, with this window's context made
// current; another window's context may be current at this point. The context is deleted next and
// the window last.
Window::~Window() {
    if (mContext != nullptr) {
        SDL_GL_MakeCurrent(mWindow, mContext);
        mRenderer.reset();
        DestroyTargets();
        SDL_GL_DeleteContext(mContext);
    }
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
    }
}

bool Window::MakeTargets() {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Takes what the driver offers up to the wanted count: a limit of 8 gives 4, a limit of 2
    // gives 2. A single sample smooths nothing and is turned into 0, meaning plain storage.
    mSamples = std::min(kWantedSamples, static_cast<int>(maxSamples));
    if (mSamples < 2) {
        mSamples = 0;
    }
    glGenFramebuffers(1, &mFramebuffer);
    glGenRenderbuffers(1, &mColor);
    glGenRenderbuffers(1, &mDepth);
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    if (SizeTargets(width, height)) {
        return true;
    }
    if (mSamples > 0) {
        Log::Info("the GL driver cannot multisample the window's framebuffer; drawing without it");
        mSamples = 0;
        // SizeTargets notes the size before it knows whether the framebuffer is complete. Without
        // forgetting it, the second try would see an unchanged size and report success without
        // making new storage.
        mTargetWidth = mTargetHeight = 0;
        if (SizeTargets(width, height)) {
            return true;
        }
    }
    Log::Error("cannot make the window's framebuffer");
    return false;
}

bool Window::SizeTargets(int width, int height) {
    // The usual case, as this is asked at every poll: an unchanged size costs no GL work.
    if (width == mTargetWidth && height == mTargetHeight) {
        return true;
    }
    mTargetWidth = width;
    mTargetHeight = height;
    // A drawable of no pixels (a minimised window) still needs storage for the framebuffer to be complete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mColor);
    // With 0 samples this makes ordinary single-sampled storage, so both cases share one path.
    // Colour and depth must have the same sample count or the framebuffer is not complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The framebuffer stays bound on return, whether or not it is complete.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Needs the context to be current. GL ignores the name 0, so this also works when the targets were
// never made.
void Window::DestroyTargets() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &mFramebuffer);
    glDeleteRenderbuffers(1, &mColor);
    glDeleteRenderbuffers(1, &mDepth);
    mFramebuffer = mColor = mDepth = 0;
}

void Window::ShowFrame() {
    // The renderer reads its frame (screenshots) from the multisampled framebuffer itself; the window's own
    // back buffer gets the resolved picture just before the swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving a multisampled picture needs source and target rectangles of equal size, so the
    // blit never scales. Only colour is copied; the window needs neither depth nor stencil.
    glBlitFramebuffer(0, 0, mTargetWidth, mTargetHeight, 0, 0, mTargetWidth, mTargetHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(mWindow);
    // Whatever is drawn next goes into our own framebuffer again and not into the window's back
    // buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
}

void Window::UpdateSize() {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(mWindow, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(mWindow, &mDrawableWidth, &mDrawableHeight);
    // Takes both sizes because they differ on a HiDPI screen: a window of 360 x 640 points may
    // have 720 x 1280 pixels. Pointer positions come in points, the viewport is in pixels.
    mLetterbox = Letterbox(windowWidth, windowHeight, mDrawableWidth, mDrawableHeight);
    if (!SizeTargets(mDrawableWidth, mDrawableHeight)) {
        Log::Error("cannot resize the window's framebuffer to " + std::to_string(mDrawableWidth) + " x " +
                   std::to_string(mDrawableHeight) + " pixels");
    }
    mRenderer->SetTarget(mDrawableWidth, mDrawableHeight, mLetterbox.GetViewport());
}

ScreenRect Window::PictureOnScreen() const {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(mWindow, &left, &top);
    SDL_GetWindowSize(mWindow, &width, &height);
    // A window without pixels has no picture; returning early also avoids dividing by 0 below.
    if (mDrawableWidth <= 0 || mDrawableHeight <= 0) {
        return ScreenRect{left, top, 0, 0};
    }
    // The viewport is in drawable pixels from the bottom left; the screen counts points from the top left.
    const Viewport& picture = mLetterbox.GetViewport();
    // Points per pixel, 0.5 on a screen with twice the density. For a window at (100, 50) of 800 x
    // 640 points with 1600 x 1280 pixels and a picture at x 440, 720 wide and 1280 high, the
    // result is (320, 50) and 360 x 640 points.
    const double scaleX = static_cast<double>(width) / mDrawableWidth;
    const double scaleY = static_cast<double>(height) / mDrawableHeight;
    // Turns the distance from the bottom into one from the top: in a drawable 1480 high, a picture
    // 1280 high at y 100 has 1480 - 1380 = 100 pixels above it.
    const int pictureTop = mDrawableHeight - (picture.y + picture.height);
    return ScreenRect{left + static_cast<int>(picture.x * scaleX),
                      top + static_cast<int>(pictureTop * scaleY), static_cast<int>(picture.width * scaleX),
                      static_cast<int>(picture.height * scaleY)};
}

void Window::PollEvents() {
    // Events may cause GL work through UpdateSize, so the context has to be this window's before
    // the first of them.
    SDL_GL_MakeCurrent(mWindow, mContext);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    // Asked again after all events, so the frame about to be drawn has the current size even if no
    // size event came.
    UpdateSize();
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Close();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Close();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release of a press held while the window goes away never arrives.
            if (mPointerDown) {
                mPointerDown = false;
                // The game gets the missing release at the last known position, and gets it before
                // the pause below. The pointer counts as up from here, so the real release is
                // ignored should it come after all.
                mEngine.QueueInput(InputEventType::Release, mLastPointer);
            }
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Done at once and not only after the loop, so that pointer events later in the same
            // batch are mapped with the new letterbox.
            UpdateSize();
            break;
        default:
            break;
        }
        break;
    // A mouse event SDL made up from a touch, or a touch made up from the mouse, would deliver the same
    // gesture twice.
    case SDL_MOUSEBUTTONDOWN:
        // One pointer at a time: while a finger or the button is down, a further press is ignored.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !mPointerDown) {
            // Notes who owns the gesture, so that moves and releases from the other device are not
            // mixed into it. If the press lands outside the picture, HandlePointer leaves the
            // pointer up and the moves after it are ignored too.
            mPointerIsFinger = false;
            HandlePointer(InputEventType::Press, Vector2(float(event.button.x), float(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && mPointerDown && !mPointerIsFinger) {
            HandlePointer(InputEventType::Drag, Vector2(float(event.motion.x), float(event.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            mPointerDown && !mPointerIsFinger) {
            HandlePointer(InputEventType::Release, Vector2(float(event.button.x), float(event.button.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            break;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(mWindow, &width, &height);
        // Finger positions come normalised to the window.
        const Vector2 point(event.tfinger.x * float(width), event.tfinger.y * float(height));
        const long long finger = static_cast<long long>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            if (!mPointerDown) {
                mPointerIsFinger = true;
                // The first finger is remembered by its id; others are ignored until it lifts.
                mFinger = finger;
                HandlePointer(InputEventType::Press, point);
            }
        } else if (mPointerDown && mPointerIsFinger && finger == mFinger) {
            HandlePointer(event.type == SDL_FINGERUP ? InputEventType::Release : InputEventType::Drag, point);
        }
        break;
    }
    case SDL_KEYDOWN:
        // Repeats of a held key are dropped for all keys, so holding Backspace passes on one
        // press.
        if (event.key.repeat != 0) {
            break;
        }
        if (event.key.keysym.sym == SDLK_F12) {
            // Only noted here. Present takes the picture once the frame has been drawn.
            mScreenshotPending = true;
        } else if (event.key.keysym.sym == SDLK_ESCAPE) {
            if (mBackHandler) {
                mBackHandler();
            }
        } else if (EventSystem* events = mEngine.FindService<EventSystem>()) {
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                events->PressKey(EventSystem::EditKey::Backspace);
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                events->PressKey(EventSystem::EditKey::Return);
            }
        }
        break;
    case SDL_TEXTINPUT:
        // Typed characters come through this event, already put together by keyboard layout and
        // input method; the key presses above pass on only the editing keys.
        if (EventSystem* events = mEngine.FindService<EventSystem>()) {
            events->TypeText(event.text.text);
        }
        break;
    default:
        break;
    }
}

void Window::HandlePointer(InputEventType type, Vector2 windowPoint) {
    if (mClosed) {
        return;
    }
    if (type == InputEventType::Press) {
        // A press on a bar or outside the picture touches nothing of the game.
        const std::optional<Vector2> position = mLetterbox.ToReference(windowPoint);
        if (!position) {
            return;
        }
        // Set only for a press inside the picture. Drags and releases are let through by this
        // flag, so the game never sees one without its press.
        mPointerDown = true;
        mLastPointer = *position;
        mEngine.QueueInput(type, *position);
        return;
    }
    if (type == InputEventType::Release) {
        // The flag falls before the position is worked out, and the release is still sent. It is
        // clamped like a drag, so a gesture that leaves the picture ends at its edge.
        mPointerDown = false;
    }
    mLastPointer = mLetterbox.ToReferenceClamped(windowPoint);
    mEngine.QueueInput(type, mLastPointer);
}

void Window::SetPaused(bool paused) {
    // Minimising may bring a focus loss as well; the game hears of one pause. After closing, no
    // more changes are passed on.
    if (paused == mPaused || mClosed) {
        return;
    }
    mPaused = paused;
    mEngine.NotifyApplicationPause(paused);
}

void Window::Close() {
    if (mClosed) {
        return;
    }
    // The pause has to come before the closed flag is set, since SetPaused does nothing
    // afterwards. The guard above matters because SDL sends a quit event after the close of its
    // last window, which leads here a second time.
    SetPaused(true);
    mClosed = true;
    mEngine.NotifyApplicationQuit();
    mEngine.RequestQuit();
}

void Window::Present() {
    // Taken before the swap, while the frame just drawn is still in the framebuffer. The request
    // is cleared first, so a failed picture is not tried again each frame.
    if (mScreenshotPending) {
        mScreenshotPending = false;
        const std::string path = ScreenshotPath();
        if (SaveScreenshot(path)) {
            Log::Info("screenshot saved to " + path);
        }
    }
    if (!mHidden) {
        SDL_GL_MakeCurrent(mWindow, mContext);
        ShowFrame();
    }
    auto now = std::chrono::steady_clock::now();
    // Measured from the end of the previous Present, so drawing and any vsync wait count. A frame
    // that took 10 ms sleeps for about 6.7 ms more; one that took 20 ms does not sleep.
    if (now - mFrameStart < kShortestFrame) {
        std::this_thread::sleep_for(kShortestFrame - (now - mFrameStart));
        now = std::chrono::steady_clock::now();
    }
    // Includes the sleep and may exceed the wanted time, since a sleep can last longer than asked.
    // The same instant starts the next frame, so no time is lost between two frames.
    mFrameDelta = std::chrono::duration<float>(now - mFrameStart).count();
    mFrameStart = now;
}

bool Window::SaveScreenshot(const std::string& path) const {
    SDL_GL_MakeCurrent(mWindow, mContext);
    const RgbaImage image = mRenderer->ReadFrame();
    // An empty picture means there is no frame to save, and no file is written.
    if (image.pixels.empty()) {
        Log::Warning("no frame drawn yet for the screenshot " + path);
        return false;
    }
    return PngEncoder::WriteFile(image, path);
}

std::string Window::ScreenshotPath() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    // Date and time in local time, to the second. The name comes to 30 characters for a four-digit
    // year, well within the buffer.
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
    const std::string& dir = mEngine.DataDir();
    // Without a data directory the bare name is used, which puts the file in the working
    // directory.
    return dir.empty() ? std::string(name) : dir + "/" + name;
}

} // namespace engine
