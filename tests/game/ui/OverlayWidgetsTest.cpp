/*
 * Tests the small overlay widgets one by one: the loading spinner, the screen mask, the invisible
 * tap area and the frame rate readout. Most tests put a single widget on the fixture's canvas, run
 * a known number of frames and read its transform, its text or the clicks it let through. The
 * mask's size rule is a static function and is tested without an engine. Frame lengths are given
 * explicitly where the result depends on time.
 */
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/AdLoadingRotation.h"
#include "game/ui/FpsViewer.h"
#include "game/ui/UGraphic.h"
#include "game/ui/UIMaskLayer.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <limits>
#include <string>

using namespace engine;

namespace {

class OverlayWidgetsTest : public uitest::UiFixture {};

} // namespace

TEST_F(OverlayWidgetsTest, SpinnerTurnsFiveDegreesClockwisePerFrame) {
    SceneObject* spinner = MakeRect(mCanvas, "loading", {0, 0}, {60, 60});
    spinner->AddComponent<AdLoadingRotation>();
    // 80 frames of 5 degrees make 400, a full turn and 40 degrees more.
    const int frames = 80; // past a whole turn
    mEngine.RunFrames(frames);
    // Both rotations are applied to the same vector, so angles that differ by whole turns compare
    // equal. Here the expected direction is that of -40 degrees, about (0.77, -0.64).
    const Vector3 expected = Quaternion::Euler(Vector3(0, 0, -5.0f * frames)) * Vector3::Right();
    const Vector3 actual = spinner->GetTransform().LocalRotation() * Vector3::Right();
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, 0.0f, 1e-4) << "it turns only about the axis facing the viewer";
}

TEST(UIMaskLayerSize, FollowsTheScreenShapeFromThePortraitFrame) {
    struct Case {
        float aspect;
        Vector2 size;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The base frame is 720 by 1280, a ratio of 0.5625. A wider screen keeps the height and grows
    // the width: 1280 * 0.75 = 960, and 16:9 gives 2275.6, cut to 2275. A narrower one keeps the
    // width and grows the height: 720 / 0.5 = 1440. Zero, negative and NaN ratios fall back to the
    // base frame.
    const Case cases[] = {
        {720.0f / 1280.0f, {720, 1280}},
        {0.75f, {960, 1280}},
        {1080.0f / 1920.0f, {720, 1280}},
        {0.5f, {720, 1440}},
        {1080.0f / 2340.0f, {720, 1560}},
        {16.0f / 9.0f, {2275, 1280}},
        {0.0f, {720, 1280}},
        {-1.0f, {720, 1280}},
        {nan, {720, 1280}},
    };
    for (const Case& c : cases) {
        const Vector2 size = UIMaskLayer::MaskSize(c.aspect);
        EXPECT_FLOAT_EQ(size.x, c.size.x) << "aspect " << c.aspect;
        EXPECT_FLOAT_EQ(size.y, c.size.y) << "aspect " << c.aspect;
    }
}

TEST_F(OverlayWidgetsTest, MaskLayerCoversTheLetterboxedScreenOnItsFirstFrame) {
    // The odd starting size of 10 by 10 shows that the widget itself set the final one.
    SceneObject* mask = MakeRect(mCanvas, "mask", {0, 0}, {10, 10});
    mask->AddComponent<UIMaskLayer>();
    mEngine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(RectTransform::Of(*mask).Size().x, 720.0f);
    EXPECT_FLOAT_EQ(RectTransform::Of(*mask).Size().y, 1280.0f);
}

TEST_F(OverlayWidgetsTest, InvisibleGraphicCatchesTapsInsideItsRectangleAndDrawsNothing) {
    SceneObject* area = MakeRect(mCanvas, "area", {0, 0}, {400, 200});
    auto* graphic = area->AddComponent<UGraphic>();
    int clicks = 0;
    area->AddComponent<Button>()->OnClick().AddListener([&clicks] { ++clicks; });
    EXPECT_FLOAT_EQ(graphic->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(graphic->GetColor().r, 1.0f);

    // The area reaches 200 units left and right of the centre and 100 up and down, so the first
    // two taps land 5 units inside opposite corners and the third one 5 units beyond the right
    // edge.
    Tap(Screen({195, 95}));
    Tap(Screen({-195, -95}));
    EXPECT_EQ(clicks, 2) << "every point of the rectangle is hit";
    Tap(Screen({205, 0}));
    EXPECT_EQ(clicks, 2);

    // Drawing is asked for directly, because catching taps must not depend on leaving anything in
    // the draw list.
    UiDrawList list;
    graphic->BuildDraw(list);
    EXPECT_TRUE(list.Items().empty());
}

TEST_F(OverlayWidgetsTest, InvisibleGraphicBlocksTheButtonBelowIt) {
    int clicks = 0;
    MakeImage(mCanvas, "button", {0, 0}, {200, 100})
        ->AddComponent<Button>()
        ->OnClick()
        .AddListener([&clicks] { ++clicks; });
    // Created after the button, so it lies on top of it. It has no Button of its own: being hit is
    // enough to keep the tap from what is below.
    MakeRect(mCanvas, "blocker", {0, 0}, {720, 1280})->AddComponent<UGraphic>();
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(OverlayWidgetsTest, FpsReadoutShowsFramesPerRealSecondNearTheTop) {
    struct Case {
        float frameSeconds;
        int framesToFirstReadout;
        const char* readout;
    };
    // The first readout is due after a tenth of a second: 6 frames at 1/60 s, 3 at 1/30 s. A frame
    // of 0.25 s passes that mark by itself, so one is enough, and 1 / 0.25 gives 4.00.
    const Case cases[] = {
        {1.0f / 60.0f, 6, "FPS: 60.00"}, {1.0f / 30.0f, 3, "FPS: 30.00"}, {0.25f, 1, "FPS: 4.00"}};
    for (const Case& c : cases) {
        SceneObject* viewer = MakeRect(mCanvas, "fps", {0, 0}, {720, 1280});
        auto* fps = viewer->AddComponent<FpsViewer>();
        // Stops one frame short of the readout. For the 0.25 s case that is no frame at all, hence
        // the condition below.
        mEngine.RunFrames(c.framesToFirstReadout - 1, c.frameSeconds);
        if (c.framesToFirstReadout > 1) {
            EXPECT_EQ(fps->Fps(), "") << c.readout << ": no readout before a tenth of a second";
        }
        mEngine.RunFrames(1, c.frameSeconds);
        ASSERT_NE(fps->Label(), nullptr);
        EXPECT_EQ(fps->Label()->GetText(), c.readout);
        // Four more readout periods, so that an error that builds up from one period to the next
        // would change the text.
        mEngine.RunFrames(c.framesToFirstReadout * 4, c.frameSeconds);
        EXPECT_EQ(fps->Label()->GetText(), c.readout) << "the rate stays steady";
        // Each case adds its own viewer; the extra frame lets the old one go before the next is
        // made.
        mEngine.Destroy(viewer);
        mEngine.RunFrame(c.frameSeconds);
    }
}

TEST_F(OverlayWidgetsTest, FpsReadoutIsRedSizeThirtyInItsBox) {
    SceneObject* viewer = MakeRect(mCanvas, "fps", {0, 0}, {720, 1280});
    auto* fps = viewer->AddComponent<FpsViewer>();
    // The label is looked at only after a frame has run, as the widget may set it up then.
    mEngine.RunFrame(kFrame);
    Text* text = fps->Label();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FontSize(), 30);
    EXPECT_FLOAT_EQ(text->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(text->GetColor().g, 0.0f);
    EXPECT_FALSE(text->RaycastTarget()) << "the readout lets taps through";
    // World y grows upwards here, so the top edge of the 1280 high screen is y + height, not y.
    const Rect box = text->GetRectTransform().WorldRect();
    EXPECT_FLOAT_EQ(box.x, 160.0f);
    EXPECT_FLOAT_EQ(box.width, 100.0f);
    EXPECT_FLOAT_EQ(box.y + box.height, 1280.0f) << "hanging from the top edge";
}
