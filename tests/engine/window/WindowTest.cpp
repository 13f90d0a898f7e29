/*
 * Runs a real SDL window and an engine on a virtual display, and checks input, window events and
 * drawing end to end. The push helpers put synthetic events into SDL's queue, PollEvents takes
 * them from there to the engine, and RunFrame lets the scene react, so a pointer test pushes,
 * polls and runs frames in that order before it looks. Pointer positions cross between window
 * pixels, with the origin top left, and the 720 by 1280 reference frame, with the origin bottom
 * left. Drawing tests add a pass to the window's renderer and examine the pixels of a saved or
 * read back frame.
 */
#include "engine/window/Window.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Records the application's life as components see it.
class LifeRecorder : public ComponentOf<LifeRecorder> {
public:
    // Must be set before the first pause or quit, since both callbacks write through it. The list
    // belongs to the test.
    std::vector<std::string>* calls = nullptr;
    void OnApplicationPause(bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { calls->push_back("quit"); }
};

/// Paints its viewport red, so a screenshot shows where the picture went.
class RedPass : public RenderPass {
public:
    bool Create() override { return true; }
    void Draw(const Viewport& viewport) override {
        // glClear ignores the viewport but obeys the scissor box. Without the box the red would
        // also cover the bars, and the screenshot test could not tell them from the picture. The
        // scissor test is switched off again so that later clears reach the whole frame.
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

/// Fills the viewport's lower left half, white on black, with one triangle: its long edge runs across
/// the picture at a slant, where multisampling leaves pixels partly covered.
class SlantPass : public RenderPass {
public:
    // Needs the GL context to be current. An array name of 0 is ignored by OpenGL, so a pass whose
    // Create never ran can be destroyed too.
    ~SlantPass() override { glDeleteVertexArrays(1, &mArray); }
    bool Create() override {
        // A core profile context draws nothing without a bound vertex array, even here, where the
        // corners come from gl_VertexID and no vertex buffer exists.
        glGenVertexArrays(1, &mArray);
        return mProgram.Create("slant", R"(#version 330 core
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0));
void main() {
    gl_Position = vec4(kCorners[gl_VertexID], 0.0, 1.0);
}
)",
                               R"(#version 330 core
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)");
    }
    // The corners are in clip space and land wherever glViewport points at the time of the call;
    // the pass sets no viewport of its own. The array and program are unbound afterwards so that
    // they don't carry over into later drawing.
    void Draw(const Viewport&) override {
        mProgram.Use();
        glBindVertexArray(mArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glUseProgram(0);
    }

private:
    GlProgram mProgram;
    GLuint mArray = 0;
};

void Push(SDL_Event event) {
    // SDL_PushEvent copies the event into the queue and returns 1 when it was added, 0 when a
    // filter dropped it and a negative number on error. A failed assertion leaves this helper but
    // not the test that called it.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    Push(e);
}

void PushFinger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    // The same finger id goes into the down and the up event, so the two belong to one touch. x
    // and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
}

void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    Push(e);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test tries to open a window
        // without a display.
        ASSERT_TRUE(testsupport::VirtualDisplay::Ensure(error)) << error;
    }

    /// A hidden window wider than it is tall, so the picture has bars left and right.
    std::unique_ptr<Window> OpenWide() {
        WindowOptions options;
        options.width = 800;
        options.height = 600;
        options.hidden = true;
        std::unique_ptr<Window> window = Window::Open(mEngine, options);
        // ASSERT_NE can't be used in a function that returns a value, so each caller asserts again
        // before it uses the window.
        EXPECT_NE(window, nullptr);
        return window;
    }

    /// The window point (origin top left) of a reference point, through the window's letterboxing.
    static Vector2 WindowPoint(const Window& window, Vector2 reference) {
        // The viewport counts y from the bottom and the window from the top, hence the
        // subtraction. In the 800 by 600 window the picture is 600 high, so reference y 340 lies
        // 340 * 600 / 1280 = 159.4 above the bottom, which is window y 440.6.
        const Viewport& v = window.GetLetterbox().GetViewport();
        return Vector2(float(v.x) + reference.x * float(v.width) / 720.0f,
                       float(window.DrawableHeight()) -
                           (float(v.y) + reference.y * float(v.height) / 1280.0f));
    }

    // Declared before mEngine, whose initialiser reads its path. Members are destroyed in reverse,
    // so the engine is gone before the directory is.
    testsupport::TempDir mDir;
    Engine mEngine{EngineOptions{mDir.Str(), "", 1, {RegisterUiTypes}}};
};

} // namespace

TEST_F(WindowTest, ATapInWindowPixelsReachesTheButtonThroughTheLetterboxing) {
    std::unique_ptr<Window> window = OpenWide();
    ASSERT_NE(window, nullptr);
    // At full height the scale is 600 / 1280 = 0.46875, which makes the picture 337.5 wide and
    // leaves (800 - 337.5) / 2 = 231.25 for each bar.
    ASSERT_EQ(window->GetLetterbox().GetViewport().x, 231) << "the picture has bars on both sides";

    SceneObject* canvas = mEngine.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* object = mEngine.CreateObject("button", canvas);
    RectTransform::Of(*object).SetSizeDelta({200, 100});
    RectTransform::Of(*object).SetAnchoredPosition(
        {200, -300}); // centre at (560, 340) in the reference frame
    object->AddComponent<Image>();
    int clicks = 0;
    object->AddComponent<Button>()->OnClick().AddListener([&clicks] { ++clicks; });

    const Vector2 onButton = WindowPoint(*window, {560, 340});
    const Vector2 onBar = {100, onButton.y};
    const float width = 800.0f;
    const float height = 600.0f;
    struct Case {
        const char* name;
        std::function<void()> push;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"mouse on the button",
         [&] {
             PushMouse(SDL_MOUSEBUTTONDOWN, int(onButton.x), int(onButton.y));
             PushMouse(SDL_MOUSEBUTTONUP, int(onButton.x), int(onButton.y));
         },
         1},
        {"finger on the button",
         [&] {
             // Divided by the window's size because finger events carry fractions, so this is the
             // same spot as in the mouse case.
             PushFinger(SDL_FINGERDOWN, onButton.x / width, onButton.y / height);
             PushFinger(SDL_FINGERUP, onButton.x / width, onButton.y / height);
         },
         1},
        {"the same point mirrored into the picture's top half", // misses unless y is flipped
         [&] {
             // 600 - 440.6 = 159.4 in the window is about y 940 in the reference frame, far above
             // the button, which spans 290 to 390.
             PushMouse(SDL_MOUSEBUTTONDOWN, int(onButton.x), int(height - onButton.y));
             PushMouse(SDL_MOUSEBUTTONUP, int(onButton.x), int(height - onButton.y));
         },
         0},
        {"mouse on the bar", // the same height as the button, where it would be without letterboxing
         [&] {
             PushMouse(SDL_MOUSEBUTTONDOWN, int(onBar.x), int(onBar.y));
             PushMouse(SDL_MOUSEBUTTONUP, int(onBar.x), int(onBar.y));
         },
         0},
        {"pressed on the bar, released on the button",
         [&] {
             // The button never saw the press, so the release over it must not count as a click.
             PushMouse(SDL_MOUSEBUTTONDOWN, int(onBar.x), int(onBar.y));
             PushMouse(SDL_MOUSEMOTION, int(onButton.x), int(onButton.y));
             PushMouse(SDL_MOUSEBUTTONUP, int(onButton.x), int(onButton.y));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one button and one counter, so the count starts again for each.
        clicks = 0;
        c.push();
        // One poll takes in both the press and the release. Two frames then run before the count
        // is read, so a click may need a second frame to complete.
        window->PollEvents();
        mEngine.RunFrame(window->FrameDelta());
        mEngine.RunFrame(window->FrameDelta());
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(WindowTest, APressDraggedOffThePictureIsClampedToItsEdgeAndEndsWhenFocusGoes) {
    std::unique_ptr<Window> window = OpenWide();
    ASSERT_NE(window, nullptr);
    const Vector2 start = WindowPoint(*window, {360, 640});
    PushMouse(SDL_MOUSEBUTTONDOWN, int(start.x), int(start.y));
    PushMouse(SDL_MOUSEMOTION, 5, int(start.y)); // onto the left bar
    window->PollEvents();
    mEngine.RunFrame(window->FrameDelta());
    EXPECT_TRUE(mEngine.Pointer().down);
    EXPECT_FLOAT_EQ(mEngine.Pointer().position.x, 0.0f);
    // One window pixel spans 1280 / 600 = 2.13 reference units, and the casts to int drop up to a
    // pixel, hence the tolerance of 2.5. Clamped values are compared exactly.
    EXPECT_NEAR(mEngine.Pointer().position.y, 640.0f, 2.5f);

    // x 795 lies right of the picture, which ends near 569, and y -40 lies above it. The clamp
    // therefore gives the top right corner, (720, 1280), as reference y grows upwards.
    PushMouse(SDL_MOUSEBUTTONUP, 795, -40); // released off the window, above the right bar
    window->PollEvents();
    mEngine.RunFrame(window->FrameDelta());
    EXPECT_FALSE(mEngine.Pointer().down);
    EXPECT_FLOAT_EQ(mEngine.Pointer().position.x, 720.0f);
    EXPECT_FLOAT_EQ(mEngine.Pointer().position.y, 1280.0f);

    // A press held while the window loses focus is released where it was: the button's release goes to
    // another window.
    PushMouse(SDL_MOUSEBUTTONDOWN, int(start.x), int(start.y));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->PollEvents();
    mEngine.RunFrame(window->FrameDelta());
    EXPECT_FALSE(mEngine.Pointer().down);
    EXPECT_NEAR(mEngine.Pointer().position.x, 360.0f, 2.5f);
}

TEST_F(WindowTest, FocusMinimisingAndClosingPauseResumeAndQuit) {
    struct Case {
        const char* name;
        std::vector<Uint8> windowEvents; // then the window closes
        std::vector<std::string> calls;
    };
    // Pause and resume follow changes of state, not single events: minimising together with losing
    // focus gives one pause, and restoring with regaining focus one resume. Closing pauses first
    // unless the application is paused already, so "quit" comes right after a "pause" in each row.
    const std::vector<Case> cases = {
        {"closed at once", {}, {"pause", "quit"}},
        {"focus lost and back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"pause", "resume", "pause", "quit"}},
        {"minimised, then closed",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
         {"pause", "quit"}},
        {"minimised and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {"pause", "resume", "pause", "quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with its engine asked to quit, so the next one needs a new engine.
        Engine engine;
        std::vector<std::string> calls;
        engine.CreateObject("recorder")->AddComponent<LifeRecorder>()->calls = &calls;
        WindowOptions options;
        options.hidden = true;
        std::unique_ptr<Window> window = Window::Open(engine, options);
        ASSERT_NE(window, nullptr);
        for (Uint8 what : c.windowEvents) {
            PushWindowEvent(what);
        }
        window->PollEvents();
        EXPECT_FALSE(engine.QuitRequested());
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        // SDL sends SDL_QUIT as well when the last window closes. Both are pushed here, and the
        // expected calls still hold a single "quit".
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
        window->PollEvents();
        EXPECT_TRUE(window->Closed());
        EXPECT_TRUE(engine.QuitRequested());
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(WindowTest, F12SavesTheFrameIntoTheDataDirectoryAndEscRunsTheBackHandler) {
    std::unique_ptr<Window> window = OpenWide();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->GetRenderer().AddPass(std::make_unique<RedPass>()));
    int backs = 0;
    window->SetBackHandler([&backs] { ++backs; });

    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_F12);
    window->PollEvents();
    mEngine.RunFrame(window->FrameDelta());
    // The file is looked for only after a frame has run and been presented, not straight after the
    // key was polled.
    window->Present();
    EXPECT_EQ(backs, 1);

    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
        if (entry.path().filename().string().starts_with("screenshot-")) {
            shots.push_back(entry.path());
        }
    }
    ASSERT_EQ(shots.size(), 1u);
    const std::string name = shots[0].filename().string();
    EXPECT_EQ(name.size(), std::string("screenshot-YYYYMMDD-HHMMSS.png").size()) << name;
    EXPECT_TRUE(name.ends_with(".png")) << name;

    std::ifstream in(shots[0], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::optional<RgbaImage> image = PngDecoder::Decode(bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, window->DrawableWidth());
    ASSERT_EQ(image->height, window->DrawableHeight());
    // Yields the red channel, the first of four bytes per pixel. The sizes are checked above so
    // that the index stays in range. Column 400 is mid-picture, and column 100 is in the left bar,
    // which ends at 231.
    const auto at = [&image](int x, int y) { return image->pixels[(size_t(y) * image->width + x) * 4]; };
    EXPECT_EQ(at(400, 300), 255) << "the picture is red";
    EXPECT_EQ(at(100, 300), 0) << "the bar is black";
}

// Edges are smoothed in the window as in the hidden window of screenshot runs: the frame read back has grey
// pixels along a slanted edge between white and black, and a shown window presents its frame.
TEST_F(WindowTest, ASlantedEdgeIsAntiAliasedInShownAndHiddenWindows) {
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        WindowOptions options;
        // 360 by 640 is exactly half the reference frame, so the picture has the window's own
        // proportions.
        options.width = 360;
        options.height = 640;
        options.hidden = hidden;
        std::unique_ptr<Window> window = Window::Open(mEngine, options);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->GetRenderer().AddPass(std::make_unique<SlantPass>()));
        window->PollEvents();
        mEngine.RunFrame(window->FrameDelta());
        // Read before Present, because OpenGL doesn't promise the back buffer's contents once the
        // buffers have been swapped.
        const RgbaImage frame = window->GetRenderer().ReadFrame();
        window->Present();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ASSERT_EQ(frame.width, window->DrawableWidth());
        ASSERT_EQ(frame.height, window->DrawableHeight());
        const Viewport& picture = window->GetLetterbox().GetViewport();
        int white = 0;
        int grey = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = picture.x; x < picture.x + picture.width; ++x) {
                const std::uint8_t red = frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 4];
                white += red == 255 ? 1 : 0;
                grey += red > 20 && red < 235 ? 1 : 0;
            }
        }
        // The triangle covers half the picture, 115200 of 230400 pixels, and a third, 76800, is
        // asked for. The slanted edge crosses all 640 rows, so 320 grey pixels are a modest
        // demand; without multisampling there would be none, as the shader writes pure white.
        EXPECT_GT(white, picture.width * picture.height / 3) << "the triangle is drawn";
        EXPECT_GT(grey, picture.height / 2) << "the edge's pixels blend the triangle and the background";
    }
}
