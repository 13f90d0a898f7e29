#pragma once

#include "engine/core/InputEvent.h"
#include "engine/render/Renderer.h"
#include "engine/window/Letterbox.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

/// How a window opens.
struct WindowOptions {
    /// Size in window points; portrait, like the phone picture it shows.
    int width = 540;
    int height = 960;
    /// A window that never shows: the picture is drawn offscreen (screenshot runs, tests).
    bool hidden = false;
    std::string title = "Velmoor";
};

/// A rectangle on the screen in screen points, origin at the screen's top left.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The desktop's window of one engine: an SDL window with an OpenGL 3.3 core context, the renderer that
/// draws into it, and the player's side of the engine's life. Mouse and touch become the engine's input
/// stream in reference pixels through the letterboxing; closing the window leaves the game as a player
/// closing it would (pause, then quit); minimising or losing focus pauses it, coming back resumes it;
/// F12 saves a screenshot into the data directory; Esc runs the back handler. Main thread only.
class Window {
public:
    /// Opens the window (and SDL's video) for `engine`, which must outlive it; nullptr, after a log line,
    /// when there is no display or no GL 3.3 core context.
    static std::unique_ptr<Window> Open(Engine& engine, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The renderer of this window's context; add the passes to it.
    Renderer& GetRenderer() { return *mRenderer; }

    /// Handles the window system's events that have arrived (input, close, focus, keys) and settles the
    /// drawable size for the next frame.
    void PollEvents();
    /// Shows the frame just rendered (saving a screenshot first if F12 asked for one), waits out the rest
    /// of the frame when it ended early, and measures the frame's duration.
    void Present();
    /// The duration of the last frame in seconds, as measured, never shorter than 1/60 s.
    float FrameDelta() const { return mFrameDelta; }

    /// Leaves like a player closing the game: pauses (if not paused already), then quits the engine's
    /// components and asks the engine to stop. Runs once; the close button calls it too.
    void Close();
    bool Closed() const { return mClosed; }

    /// Called on Esc, where the phone's back key would act; nothing by default.
    void SetBackHandler(std::function<void()> handler) { mBackHandler = std::move(handler); }

    /// Saves the frame last rendered as a PNG; false, after a log line, on failure.
    bool SaveScreenshot(const std::string& path) const;

    /// The drawable's size in pixels and the letterboxing of the window, as of the last PollEvents.
    int DrawableWidth() const { return mDrawableWidth; }
    int DrawableHeight() const { return mDrawableHeight; }
    const Letterbox& GetLetterbox() const { return mLetterbox; }
    /// Where the game's picture (the letterboxed reference frame) is on the screen, in screen points, so
    /// that other windows can cover it.
    ScreenRect PictureOnScreen() const;

private:
    Window(Engine& engine, bool hidden);
    bool Create(const WindowOptions& options);
    void HandleEvent(const SDL_Event& event);
    void HandlePointer(InputEventType type, Vector2 windowPoint);
    void SetPaused(bool paused);
    void UpdateSize();
    /// Makes the multisampled framebuffer every frame is drawn into (without multisampling where the driver
    /// gives none); false, after a log line, when not even a plain one can be made.
    bool MakeTargets();
    /// Gives the framebuffer's storage the drawable's size when it changed; false if it is incomplete.
    bool SizeTargets(int width, int height);
    void DestroyTargets();
    /// Resolves the frame into the window's back buffer and swaps it onto the screen.
    void ShowFrame();
    std::string ScreenshotPath() const;

    Engine& mEngine;
    bool mHidden;
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    std::unique_ptr<Renderer> mRenderer;
    // The picture every frame is drawn into, multisampled (mSamples > 0) so that edges come out smooth; a
    // hidden window has nothing else (an unmapped window owns no pixels).
    unsigned mFramebuffer = 0;
    unsigned mColor = 0;
    unsigned mDepth = 0;
    int mSamples = 0;
    int mTargetWidth = 0;
    int mTargetHeight = 0;

    int mDrawableWidth = 0;
    int mDrawableHeight = 0;
    Letterbox mLetterbox{0, 0, 0, 0};

    // The pointer: the mouse's left button or the first finger down, whichever pressed first.
    bool mPointerDown = false;
    bool mPointerIsFinger = false;
    long long mFinger = 0;
    Vector2 mLastPointer; // reference pixels

    bool mPaused = false;
    bool mClosed = false;
    bool mScreenshotPending = false;
    std::function<void()> mBackHandler;

    std::chrono::steady_clock::time_point mFrameStart;
    float mFrameDelta = 1.0f / 60.0f;
};

} // namespace engine
