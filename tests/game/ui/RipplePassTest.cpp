// The ripple drawn by the engine's screen-effect pass with the game's own shader.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenEffect.h"
#include "engine/render/ScreenEffectPass.h"
#include "game/ui/RippleEffect.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 90;
constexpr int kHeight = 160;

/// Paints the view in vertical stripes (a plain colour would look the same however it is bent), runs the
/// pass and counts the pixels it changed.
int ChangedPixels(testsupport::GlTestContext& gl, ScreenEffectPass& pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, gl.Framebuffer());
    glEnable(GL_SCISSOR_TEST);
    // The clear is confined to the scissor box, so each turn paints one stripe 3 pixels wide. With
    // a width of 90 that makes 30 stripes: x = 0 gets red 1 and green 0.5, x = 3 gets 0 for both,
    // and blue stays 0.2.
    for (int x = 0; x < kWidth; x += 3) {
        const float level = (x / 3) % 2 == 0 ? 1.0f : 0.0f;
        glScissor(x, 0, 3, kHeight);
        glClearColor(level, level * 0.5f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the scissor would hold the pass to the last stripe, x 87 to 89.
    glDisable(GL_SCISSOR_TEST);
    const std::vector<uint8_t> before = gl.ReadPixels();
    glBindFramebuffer(GL_FRAMEBUFFER, gl.Framebuffer());
    pass.Draw(Viewport{0, 0, kWidth, kHeight});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<uint8_t> after = gl.ReadPixels();
    int changed = 0;
    // Pixels are four bytes apart; a pixel counts once however many of its colours differ, and
    // alpha is ignored.
    for (size_t i = 0; i < before.size(); i += 4) {
        changed +=
            (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2]) ? 1 : 0;
    }
    return changed;
}

} // namespace

TEST(RipplePassTest, TheRippleBendsThePictureOnlyWhileADropletsRingIsOnTheScreen) {
    // Declared first so that it is destroyed last, after the pass and the engine.
    testsupport::GlTestContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    Engine engine;
    SceneObject* camera = engine.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    RippleEffect* ripple = camera->AddComponent<RippleEffect>();
    ripple->dropInterval = 0.0f;
    ScreenEffectPass pass(engine);
    ASSERT_TRUE(pass.Create());
    engine.RunFrame(kFrame);
    const ScreenEffect* effect = camera->GetComponent<ScreenEffect>();
    ASSERT_NE(effect, nullptr) << "the ripple feeds the camera's screen effect";

    EXPECT_EQ(ChangedPixels(gl, pass), 0) << "calm water";
    // A count of 0 shows that the pass skipped the calm frame, not that it drew an identical
    // picture.
    EXPECT_EQ(pass.DrawnFrames(), 0);

    ripple->Emit(Vector2(0.5f, 0.5f));
    engine.RunFor(0.2);
    ASSERT_EQ(effect->Points().size(), ripple->droplets.size());
    EXPECT_GT(effect->Points()[0][2], 0.2f) << "the pass sees the droplet's age";
    const int ring = ChangedPixels(gl, pass);
    // The view has 90 * 160 = 14400 pixels, so the ring must change more than 288 of them but not
    // all.
    EXPECT_GT(ring, kWidth * kHeight / 50) << "the ring bends the stripes";
    EXPECT_LT(ring, kWidth * kHeight) << "outside the ring the picture stays";

    // The ring spreads out of the picture and the water is calm again without a Stop.
    engine.RunFor(3.0);
    EXPECT_FALSE(ripple->IsRippling());
    EXPECT_EQ(ChangedPixels(gl, pass), 0);

    ripple->Emit(Vector2(0.3f, 0.6f));
    engine.RunFor(0.2);
    EXPECT_GT(ChangedPixels(gl, pass), 0);
    ripple->Stop();
    // A single frame follows Stop, far too short for the droplet to run out by itself as it did
    // above.
    engine.RunFrame(kFrame);
    EXPECT_EQ(ChangedPixels(gl, pass), 0) << "Stop calms the water at once";
}
