#include "game/ui/ZodiacTipSpine.h"

#include "engine/render/SkeletonAnimation.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/SkeletonGraphic.h"
#include "tests/game/ui/GameScreenFixture.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

/// The shipped game screen drawn by the real interface pass at half the reference size.
class ZodiacTipSpineTest : public uitest::GameScreenFixture {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        ASSERT_TRUE(mGl.Ok()) << mGl.Error();
        ASSERT_TRUE(mRenderer.Create());
        Begin();
        mSpine = mManager->skeleton_zodiac.Get();
        ASSERT_NE(mSpine, nullptr);
        ASSERT_NE(mSpine->sgp.Get(), nullptr);
    }

    /// Draws the interface and reads the pixel at `offset` (reference pixels) from the zodiac button's
    /// centre.
    std::array<int, 3> PixelNearButton(engine::Vector2 offset) {
        glBindFramebuffer(GL_FRAMEBUFFER, mGl.Framebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mRenderer.Draw({0, 0, kWidth, kHeight});
        const std::vector<uint8_t> pixels = mGl.ReadPixels();
        const engine::Vector2 at = CentreOf(Find("btn_zodiac")) + offset;
        const uint8_t* p = testsupport::GlTestContext::At(pixels, kWidth, static_cast<int>(at.x / 2.0f),
                                                          static_cast<int>(at.y / 2.0f));
        return {p[0], p[1], p[2]};
    }

    testsupport::GlTestContext mGl{kWidth, kHeight}; // first: the pass lives on this context
    engine::UiRenderer mRenderer{mEngine};
    ZodiacTipSpine* mSpine = nullptr;
};

int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

} // namespace

// The button's skeleton has a rig drawn on the interface: nothing of it shows at rest, a golden ring
// glows around the button's rim while LoopPlay runs (through many cycles), and it is gone after Stop.
TEST_F(ZodiacTipSpineTest, LoopPlayShowsAPulsingRingAroundTheButtonAndStopClearsIt) {
    engine::SkeletonAnimation& skeleton = *mSpine->sgp;
    ASSERT_NE(skeleton.Data(), nullptr) << "the shipped skeleton data loads";
    EXPECT_GT(skeleton.AnimationDuration(ZodiacTipSpine::kAnimation), 0.0f);
    auto* graphic = skeleton.Object().GetComponent<engine::SkeletonGraphic>();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->DrawnSkeleton(), &skeleton);
    EXPECT_FALSE(graphic->RaycastTarget()) << "taps go to the button";

    // Just outside the button's left edge, on the ring.
    const engine::Vector2 rim{-54.0f, 0.0f};
    const std::array<int, 3> rest = PixelNearButton(rim);

    mSpine->LoopPlay();
    EXPECT_EQ(skeleton.CurrentAnimation(0), ZodiacTipSpine::kAnimation);
    EXPECT_TRUE(mSpine->red->ActiveSelf());
    // Halfway through a later cycle, when the rim's glow is brightest.
    RunSeconds(skeleton.AnimationDuration(ZodiacTipSpine::kAnimation) * 3.5f);
    EXPECT_EQ(skeleton.CurrentAnimation(0), ZodiacTipSpine::kAnimation) << "it loops";
    const std::array<int, 3> playing = PixelNearButton(rim);
    EXPECT_GT(Difference(playing, rest), 120) << "the ring shows on the rim";
    EXPECT_GT(playing[0], 150);
    EXPECT_GT(playing[1], 100) << "golden";

    mSpine->Stop();
    EXPECT_EQ(skeleton.CurrentAnimation(0), "");
    EXPECT_FALSE(mSpine->red->ActiveSelf());
    RunSeconds(0.1);
    EXPECT_LE(Difference(PixelNearButton(rim), rest), 6) << "nothing of the ring is left";
}
