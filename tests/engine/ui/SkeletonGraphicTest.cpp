#include "engine/ui/SkeletonGraphic.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using testsupport::GlTestContext;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBackground{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

/// A red body with a green arm reaching right from its edge; "wave" raises the arm a quarter turn about
/// its own centre, "turn" swings the whole body (and the arm with it) a quarter turn. Units are pixels.
constexpr const char* kWaver = R"({
    "animations": {"wave": 0.5, "turn": 0.5},
    "bones": [
        {"name": "body", "size": [80, 80], "color": [1, 0, 0, 1]},
        {"name": "arm", "parent": "body", "position": [70, 0], "size": [60, 16], "color": [0, 1, 0, 1]}
    ],
    "motion": {"wave": {"arm": [0, 90]}, "turn": {"body": {"rotation": [0, 90]}}}
})";

/// Draws a canvas with the real interface pass on an offscreen GL context, the reference frame at a
/// quarter of its size.
class SkeletonGraphicTest : public ::testing::Test {
protected:
    SkeletonGraphicTest() {
        testsupport::WriteFile(mAssets.Path() / "spine" / "waver.json", kWaver);
        mCanvas = mEngine.CreateObject("canvas");
        mCanvas->AddComponent<Canvas>();
    }

    void SetUp() override {
        ASSERT_TRUE(mGl.Ok()) << mGl.Error();
        ASSERT_TRUE(mRenderer.Create());
    }

    SceneObject* MakeRect(SceneObject* parent, const std::string& name, Vector2 center, Vector2 size) {
        SceneObject* object = mEngine.CreateObject(name, parent);
        RectTransform& rect = RectTransform::Of(*object);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(center);
        return object;
    }

    SkeletonAnimation& MakeWaver(SceneObject* parent, Vector2 center) {
        SceneObject* object = MakeRect(parent, "waver", center, {100, 100});
        auto* skeleton = object->AddComponent<SkeletonAnimation>();
        EXPECT_TRUE(skeleton->SetSkeletonData("spine/waver"));
        object->AddComponent<SkeletonGraphic>();
        return *skeleton;
    }

    void Render() {
        mEngine.RunFrame(1.0f / 60.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, mGl.Framebuffer());
        glViewport(0, 0, mGl.Width(), mGl.Height());
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mRenderer.Draw({0, 0, 180, 320});
        mPixels = mGl.ReadPixels();
    }

    /// The pixel under a point given relative to the screen's centre, in reference pixels.
    Rgb At(Vector2 offset) const {
        const int x = static_cast<int>((360.0f + offset.x) / 4.0f);
        const int y = static_cast<int>((640.0f + offset.y) / 4.0f);
        const uint8_t* p = GlTestContext::At(mPixels, mGl.Width(), x, y);
        // Edges blend; a pixel counts as a colour within a small tolerance.
        const auto snap = [](int v) { return v < 12 ? 0 : v > 243 ? 255 : v; };
        return {snap(p[0]), snap(p[1]), snap(p[2])};
    }

    GlTestContext mGl{180, 320}; // first: the pass and its GL objects live on this context
    testsupport::TempDir mAssets;
    Engine mEngine{EngineOptions{"", mAssets.Str(), 1}};
    UiRenderer mRenderer{mEngine};
    SceneObject* mCanvas = nullptr;
    std::vector<uint8_t> mPixels;
};

} // namespace

// The rig lands at its rectangle's pivot, one unit a reference pixel, and follows its pose: at rest the arm
// lies across, "wave" stands it upright, "turn" swings the arm counter-clockwise above the body, as a
// rotated rectangle turns on screen.
TEST_F(SkeletonGraphicTest, TheRigIsDrawnAtItsRectangleInItsCurrentPose) {
    const Vector2 at{-150, 300};
    SkeletonAnimation& skeleton = MakeWaver(mCanvas, at);
    const Vector2 across = at + Vector2(92, 0);
    const Vector2 upright = at + Vector2(70, 22);
    const Vector2 above = at + Vector2(0, 92);
    Render();
    EXPECT_EQ(At(at), kRed);
    EXPECT_EQ(At(across), kGreen);
    EXPECT_EQ(At(upright), kBackground);
    EXPECT_EQ(At({0, 0}), kBackground) << "nothing at the screen's centre";

    ASSERT_TRUE(skeleton.SetAnimation(0, "wave", false));
    mEngine.RunFor(0.6);
    Render();
    EXPECT_EQ(At(across), kBackground);
    EXPECT_EQ(At(upright), kGreen);

    ASSERT_TRUE(skeleton.SetAnimation(0, "turn", false));
    mEngine.RunFor(0.6);
    Render();
    EXPECT_EQ(At(above), kGreen);
    EXPECT_EQ(At(at - Vector2(0, 92)), kBackground);

    RectTransform::Of(skeleton.Object()).SetAnchoredPosition({0, 0});
    Render();
    EXPECT_EQ(At({0, 0}), kRed) << "the rig moves with its rectangle";
    EXPECT_EQ(At(at), kBackground);
}

// A skeleton is drawn in canvas order (a later sibling covers it) and clipped by the scroll view it sits
// in, like any other graphic.
TEST_F(SkeletonGraphicTest, TheRigIsDrawnInCanvasOrderAndClippedLikeOtherGraphics) {
    SceneObject* view = MakeRect(mCanvas, "scroll", {0, 0}, {120, 120});
    auto* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = MakeRect(view, "content", {0, 0}, {120, 120});
    scroll->SetContent(content->GetComponent<RectTransform>());
    MakeWaver(content, {0, 0});
    Image* cover = MakeRect(mCanvas, "cover", {0, -30}, {40, 40})->AddComponent<Image>();
    cover->SetColor(Color(1, 1, 0));
    Render();
    EXPECT_EQ(At({0, 20}), kRed);
    EXPECT_EQ(At({50, 0}), kGreen) << "the arm inside the viewport";
    EXPECT_EQ(At({92, 0}), kBackground) << "the arm beyond the viewport is cut";
    EXPECT_EQ(At({0, -30}), (Rgb{255, 255, 0})) << "the later image covers the skeleton";
}
