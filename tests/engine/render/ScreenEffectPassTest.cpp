/*
 * Checks that the screen effect pass redraws a finished view through a fragment shader loaded from
 * the asset folder. The fixture writes the shaders, puts a camera and an effect on one scene
 * object, then fills a small offscreen framebuffer with red and lets the pass draw over it. The
 * tests compare two pixels, one on either side of the effect's first point, and read the pass's
 * frame counter or the captured log. The GL context has to exist before the pass is created and
 * must outlive it.
 */
#include "engine/render/ScreenEffectPass.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenEffect.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Left of the first point's x it paints blue; elsewhere it mixes the view with uTint by uAmount.
constexpr const char* kTintShader = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uFrame;
uniform vec4 uPoints[16];
uniform int uPointCount;
uniform float uAmount;
uniform vec4 uTint;
void main() {
    if (uPointCount > 0 && vUv.x < uPoints[0].x) {
        fragColor = vec4(0.0, 0.0, 1.0, 1.0);
        return;
    }
    fragColor = vec4(mix(texture(uFrame, vUv).rgb, uTint.rgb, uAmount), 1.0);
}
)";

class ScreenEffectPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        testsupport::WriteFile(assets.Path() / "fx" / "tint.frag", kTintShader);
        // The version line is valid but the text after it is not GLSL, so this shader is found and
        // then fails to compile.
        testsupport::WriteFile(assets.Path() / "fx" / "broken.frag", "#version 330 core\nnot glsl");
        engine = std::make_unique<Engine>(EngineOptions{"", assets.Str(), 1, {}});
        SceneObject* camera = engine->CreateObject("camera");
        camera->AddComponent<Camera>();
        effect = camera->AddComponent<ScreenEffect>();
        effect->SetShader("fx/tint.frag");
        effect->SetFloat("uAmount", 0.5f);
        effect->SetColor("uTint", Color(0.0f, 1.0f, 0.0f, 1.0f));
        // The picture is 64 pixels wide, so x 0.25 puts the edge at column 16: column 4 samples at
        // 4.5 / 64 = 0.07 and turns blue, column 40 at 0.63 and gets the mix.
        effect->SetPoints({{0.25f, 0.0f, 0.0f, 0.0f}});
        effect->SetVisible(true);
        pass = std::make_unique<ScreenEffectPass>(*engine);
        ASSERT_TRUE(pass->Create());
    }

    /// Paints the view red and runs the pass; the pixels afterwards.
    std::vector<uint8_t> DrawOverRed() {
        // Draw is given only a viewport, so the target is bound here first; the pixels read back
        // below come from this same context.
        glBindFramebuffer(GL_FRAMEBUFFER, gl.Framebuffer());
        glViewport(0, 0, gl.Width(), gl.Height());
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pass->Draw(Viewport{0, 0, gl.Width(), gl.Height()});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return gl.ReadPixels();
    }

    std::vector<int> Pixel(const std::vector<uint8_t>& pixels, int x, int y) const {
        const uint8_t* p = testsupport::GlTestContext::At(pixels, gl.Width(), x, y);
        return {p[0], p[1], p[2]};
    }

    // Members are destroyed in reverse order, so the pass goes first, then the engine, and the
    // context last.
    testsupport::GlTestContext gl{64, 32};
    testsupport::TempDir assets;
    std::unique_ptr<Engine> engine;
    // Not owned here; SetUp points it at the new engine's component whenever it runs.
    ScreenEffect* effect = nullptr;
    std::unique_ptr<ScreenEffectPass> pass;
};

// Allows 3 steps of 255 per channel for rounding, as half of 255 is not a whole number. `actual`
// needs at least as many entries as `expected`.
bool Near(const std::vector<int>& actual, const std::vector<int>& expected) {
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::abs(actual[i] - expected[i]) > 3) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(ScreenEffectPassTest, RedrawsTheViewThroughTheShaderWithTheEffectsValues) {
    const std::vector<uint8_t> pixels = DrawOverRed();
    EXPECT_TRUE(Near(Pixel(pixels, 4, 16), {0, 0, 255})) << "left of the point";
    EXPECT_TRUE(Near(Pixel(pixels, 40, 16), {128, 128, 0})) << "the view mixed half with the tint";
    EXPECT_EQ(pass->DrawnFrames(), 1);
}

TEST_F(ScreenEffectPassTest, LeavesTheViewAloneWithoutAnEffectToShow) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The lambdas capture the fixture, not the effect, so they act on whatever SetUp has built
    // last.
    const std::vector<Case> cases = {
        {"not visible", [this] { effect->SetVisible(false); }},
        {"disabled", [this] { effect->SetEnabled(false); }},
        {"no camera", [this] { engine->Destroy(effect->Object().GetComponent<Camera>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new engine, effect and pass, so one case's change does not carry into the next
        // and the frame count starts at 0 again.
        SetUp();
        c.change();
        engine->RunFrame(1.0f / 60.0f);
        const std::vector<uint8_t> pixels = DrawOverRed();
        // Column 4 would be blue if the effect had run, so red at both pixels shows the view was
        // untouched.
        EXPECT_TRUE(Near(Pixel(pixels, 4, 16), {255, 0, 0}));
        EXPECT_TRUE(Near(Pixel(pixels, 40, 16), {255, 0, 0}));
        EXPECT_EQ(pass->DrawnFrames(), 0);
    }
}

TEST_F(ScreenEffectPassTest, AShaderThatCannotBeBuiltIsLoggedOnceAndLeftOut) {
    for (const std::string shader : {"fx/missing.frag", "fx/broken.frag"}) {
        SCOPED_TRACE(shader);
        // A new capture for each shader: three frames must give one complaint per shader, not one
        // for the whole test.
        testsupport::LogCapture log;
        effect->SetShader(shader);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(Near(Pixel(DrawOverRed(), 40, 16), {255, 0, 0}));
        }
        // Warnings and errors are summed, so the test does not depend on the level used.
        const size_t complaints = log.Warnings().size() + log.Errors().size();
        EXPECT_EQ(complaints, 1u);
    }
    // The same pass has now failed on two shaders; amount and tint still hold their SetUp values,
    // hence the half mix.
    effect->SetShader("fx/tint.frag");
    EXPECT_TRUE(Near(Pixel(DrawOverRed(), 40, 16), {128, 128, 0})) << "a good shader still draws";
}

TEST_F(ScreenEffectPassTest, AMultisampledViewIsResolvedBeforeItIsRedrawn) {
    // The window's picture is multisampled: the copy must resolve it rather than fail.
    GLuint framebuffer = 0;
    GLuint color = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, gl.Width(), gl.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, gl.Width(), gl.Height());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    testsupport::LogCapture log;
    pass->Draw(Viewport{0, 0, gl.Width(), gl.Height()});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(pass->DrawnFrames(), 1);
    // Resolve into the test's own framebuffer to look at it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Multisampled pixels cannot be read back directly. The blit averages the samples into the
    // single-sampled framebuffer, and both rectangles have the same size because a multisample
    // resolve cannot scale.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.Framebuffer());
    glBlitFramebuffer(0, 0, gl.Width(), gl.Height(), 0, 0, gl.Width(), gl.Height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    const std::vector<uint8_t> pixels = gl.ReadPixels();
    EXPECT_TRUE(Near(Pixel(pixels, 4, 16), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(pixels, 40, 16), {128, 128, 0}));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
}
