/*
 * Renders small interfaces into an offscreen framebuffer and checks the pixels that come back,
 * then tests the glyph atlas on its own without drawing. A drawing test builds objects under the
 * fixture's canvas, calls Render and samples the result through At, so the pixels it reads belong
 * to the latest Render and not to later changes of the widgets. Positions are given in reference
 * units with y pointing up, four units to a framebuffer pixel. Samples are placed well inside or
 * outside the expected shapes, because pixels on an edge may be partly covered.
 */
#include "engine/render/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace engine;
using testsupport::GlTestContext;

namespace {

struct Rgb {
    int r, g, b;
};

// Has to stay equal to the clear colour in Render, since tests take this colour to mean that
// nothing was drawn.
constexpr Rgb kBackground{0, 0, 255};

/// Draws a canvas of widgets built in code with the real pass on an offscreen GL context; the viewport is
/// the reference frame at a quarter of its size, letterboxed when the framebuffer is wider.
class UiRendererTest : public ::testing::Test {
protected:
    // Centres the 180 by 320 viewport in the framebuffer. The default size leaves no bars, while a
    // width of 260 gives x = (260 - 180) / 2 = 40, so a bar of 40 pixels on either side.
    explicit UiRendererTest(int width = 180, int height = 320) : mGl(width, height) {
        mViewport = {(width - 180) / 2, (height - 320) / 2, 180, 320};
        mCanvas = mEngine.CreateObject("canvas");
        mCanvas->AddComponent<Canvas>();
    }

    // The context is checked here and not in the constructor because gtest's ASSERT macros need a
    // function returning void. A fatal failure in SetUp also keeps the test body from running
    // without a context or renderer.
    void SetUp() override {
        ASSERT_TRUE(mGl.Ok()) << mGl.Error();
        ASSERT_TRUE(mRenderer.Create());
    }

    // The centre is an offset from the parent's centre, in reference units, so {0, 0} puts the new
    // rectangle in the middle of its parent.
    SceneObject* MakeRect(SceneObject* parent, const std::string& name, Vector2 center, Vector2 size) {
        SceneObject* object = mEngine.CreateObject(name, parent);
        RectTransform& rect = RectTransform::Of(*object);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(center);
        return object;
    }

    Image* MakeImage(SceneObject* parent, const std::string& name, Vector2 center, Vector2 size,
                     Color color) {
        Image* image = MakeRect(parent, name, center, size)->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    /// Settles the layout, clears to the background and draws the interface.
    void Render() {
        // The frame has to run before the draw, so that changes a test has just made to
        // transforms, texts or alpha have gone through the engine's update.
        mEngine.RunFrame(1.0f / 60.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, mGl.Framebuffer());
        glViewport(0, 0, mGl.Width(), mGl.Height());
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mRenderer.Draw(mViewport);
        mPixels = mGl.ReadPixels();
    }

    /// The framebuffer pixel under a reference-frame point.
    Rgb At(Vector2 reference) const {
        const int x = mViewport.x + static_cast<int>(reference.x * mViewport.Scale());
        const int y = mViewport.y + static_cast<int>(reference.y * mViewport.Scale());
        const uint8_t* p = GlTestContext::At(mPixels, mGl.Width(), x, y);
        return {p[0], p[1], p[2]};
    }
    /// The reference-frame point at the centre of a framebuffer pixel.
    Vector2 Reference(int x, int y) const {
        return {(static_cast<float>(x - mViewport.x) + 0.5f) / mViewport.Scale(),
                (static_cast<float>(y - mViewport.y) + 0.5f) / mViewport.Scale()};
    }
    // Compares channel by channel; the default tolerance absorbs rounding in blending and in the
    // framebuffer. Passing 0 demands an exact match.
    static bool Near(Rgb a, Rgb b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    // Turns an offset from the canvas centre into the reference-frame point that At expects:
    // (-100, 100) becomes (260, 740), which is pixel (65, 185).
    static Vector2 Screen(Vector2 offset) { return Vector2(360.0f, 640.0f) + offset; }

    // Members are destroyed in reverse order, so being first keeps the context alive until the
    // renderer and the engine are gone.
    GlTestContext mGl; // first: the pass and its GL objects live on this context
    Engine mEngine;
    UiRenderer mRenderer{mEngine};
    Viewport mViewport;
    SceneObject* mCanvas = nullptr;
    std::vector<uint8_t> mPixels;
};

::testing::AssertionResult Is(Rgb actual, Rgb expected) {
    if (std::abs(actual.r - expected.r) <= 8 && std::abs(actual.g - expected.g) <= 8 &&
        std::abs(actual.b - expected.b) <= 8) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") instead of (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

} // namespace

TEST_F(UiRendererTest, AFilledImageCoversItsFractionOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        float fill;
        bool shown[4]; // quadrants: top left, top right, bottom left, bottom right
    };
    // Horizontal fills from the left and vertical from the bottom. The radial fill sweeps
    // clockwise from the top: a half covers the two right quadrants, and three quarters add the
    // bottom left, leaving only the top left empty.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.5f, {true, false, true, false}},
        {Image::FillMethod::Vertical, 0.5f, {false, false, true, true}},
        {Image::FillMethod::Radial360, 0.5f, {false, true, false, true}}, // clockwise from the top
        {Image::FillMethod::Radial360, 0.75f, {false, true, true, true}},
        {Image::FillMethod::Radial360, 0.0f, {false, false, false, false}},
    };
    Image* image = MakeImage(mCanvas, "fill", {0, 0}, {400, 400}, Color(1, 0, 0));
    image->SetType(Image::Type::Filled);
    // The image reaches 200 units from the centre in each direction, so these points lie in the
    // middle of their quadrants, 100 units away from the edges that the fills cut.
    const Vector2 quadrants[] = {{-100, 100}, {100, 100}, {-100, -100}, {100, -100}};
    for (const Case& c : cases) {
        // One image serves all the cases, so a change of method or amount must also show on a
        // graphic that has been drawn before.
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.fill);
        Render();
        for (int q = 0; q < 4; ++q) {
            EXPECT_TRUE(Is(At(Screen(quadrants[q])), c.shown[q] ? Rgb{255, 0, 0} : kBackground))
                << "method " << static_cast<int>(c.method) << " fill " << c.fill << " quadrant " << q;
        }
    }
}

TEST_F(UiRendererTest, ATextDrawsItsGlyphsInItsMeasuredRoomAndAColourTagColoursThem) {
    SceneObject* object = MakeRect(mCanvas, "label", {0, 0}, {600, 200});
    Text* text = object->AddComponent<Text>();
    text->SetFontSize(80);
    text->SetColor(Color(0, 1, 0));
    text->SetAlignment(TextAnchor::MiddleCenter);
    // Both halves hold the same letters, so the colour alone tells which half a pixel belongs to.
    // The first three take the tag's red and the rest fall back to the text's own green.
    text->SetText("<color=#FF0000>HHH</color>HHH");
    Render();

    const std::shared_ptr<const Font> font = mEngine.Service<Fonts>().Load(Text::kFont);
    ASSERT_NE(font, nullptr);
    // This width has to cover the six visible letters and not the characters of the tag, because
    // the bounds below are worked out from it.
    const float width = font->Measure(text->GetText(), 80.0f, true).x;
    const float redWidth = font->Measure("HHH", 80.0f, false).x;
    // The text is centred on x = 360, so its left edge lies half its width before that. The red
    // part ends and the green part begins at left + redWidth.
    const float left = 360.0f - width * 0.5f;
    int red = 0;
    int green = 0;
    for (int y = 0; y < mGl.Height(); ++y) {
        for (int x = 0; x < mGl.Width(); ++x) {
            const uint8_t* p = GlTestContext::At(mPixels, mGl.Width(), x, y);
            const Vector2 at = Reference(x, y);
            // The background is pure blue, so a glyph pixel mixes its colour with blue by its
            // coverage. Asking for over 128 in the glyph's channel and under 128 in blue keeps
            // pixels that are at least about half covered and skips the faint rims.
            if (p[0] > 128 && p[2] < 128) {
                ++red;
                // The slack of 4 reference units is one framebuffer pixel at quarter scale, enough
                // for a glyph edge that falls inside a pixel.
                EXPECT_TRUE(at.x >= left - 4 && at.x <= left + redWidth + 4) << "red at " << at.x;
            } else if (p[1] > 128 && p[2] < 128) {
                ++green;
                EXPECT_TRUE(at.x >= left + redWidth - 4 && at.x <= left + width + 4) << "green at " << at.x;
            }
            if (p[2] < 128) {
                EXPECT_TRUE(object->GetComponent<RectTransform>()->WorldRect().Contains(at))
                    << "glyph pixel outside the text's rectangle at " << at.x << ", " << at.y;
            }
        }
    }
    // Three capital H at 80 reference pixels cover a good share of their box at a quarter scale.
    EXPECT_GT(red, 60);
    // The position checks above run only for pixels that were found, so these counts are what
    // makes the test fail when nothing is drawn.
    EXPECT_GT(green, 60);
}

TEST_F(UiRendererTest, GroupAlphaMultipliesEveryGraphicBelowAndZeroLeavesWhatIsBehind) {
    SceneObject* group = MakeRect(mCanvas, "group", {0, 0}, {400, 400});
    auto* canvasGroup = group->AddComponent<CanvasGroup>();
    MakeImage(group, "panel", {0, 0}, {400, 400}, Color(1, 0, 0));
    Text* label = MakeRect(group, "label", {0, 0}, {400, 400})->AddComponent<Text>();
    label->SetText("WWWW");
    label->SetFontSize(120);
    label->SetColor(Color(1, 0, 0));
    struct Case {
        float alpha;
        Rgb seen;
    };
    // Red at alpha 0.5 over the blue background gives about (128, 0, 128). Where a half
    // transparent letter lies on the panel, red is blended a second time, to about (191, 0, 64),
    // which is why the samples keep clear of the text.
    for (const Case& c : {Case{0.0f, kBackground}, Case{0.5f, {128, 0, 128}}, Case{1.0f, {255, 0, 0}}}) {
        canvasGroup->SetAlpha(c.alpha);
        Render();
        // Below the text's line, where only the panel draws.
        for (const Vector2 offset : {Vector2(-150, -150), Vector2(0, -50), Vector2(150, -150)}) {
            EXPECT_TRUE(Is(At(Screen(offset)), c.seen)) << "alpha " << c.alpha;
        }
        // The sampled points avoid the letters, so at alpha 0 the whole framebuffer is scanned to
        // catch a text that ignores its group.
        if (c.alpha == 0.0f) {
            int drawn = 0;
            // Pixels are four bytes each and alpha is left out of the comparison. The tolerance of
            // 0 counts even a barely tinted pixel as drawn.
            for (size_t i = 0; i < mPixels.size(); i += 4) {
                drawn += Near({mPixels[i], mPixels[i + 1], mPixels[i + 2]}, kBackground, 0) ? 0 : 1;
            }
            EXPECT_EQ(drawn, 0) << "neither the panel nor the text may show";
        }
    }
}

TEST_F(UiRendererTest, AScrollViewShowsItsContentOnlyInsideItsViewport) {
    SceneObject* view = MakeRect(mCanvas, "scroll", {0, 0}, {300, 300});
    auto* scroll = view->AddComponent<ScrollRect>();
    // The content reaches 450 units above and below the centre but the view only 150, so the
    // samples at 200 and -400 lie on the content and show the background only if it is clipped.
    SceneObject* content = MakeRect(view, "content", {0, 0}, {300, 900});
    scroll->SetContent(content->GetComponent<RectTransform>());
    MakeImage(content, "items", {0, 0}, {300, 900}, Color(1, 0, 0));
    // Comes after the scroll view under the same canvas and spans y from 250 to 350, where the
    // content is clipped away. It shows only if the clip ends with the view's own subtree.
    MakeImage(mCanvas, "after", {0, 300}, {100, 100}, Color(0, 1, 0)); // outside the view, not clipped
    Render();
    EXPECT_TRUE(Is(At(Screen({0, 0})), {255, 0, 0}));
    EXPECT_TRUE(Is(At(Screen({140, 140})), {255, 0, 0}));
    EXPECT_TRUE(Is(At(Screen({0, 200})), kBackground)); // content beyond the viewport
    EXPECT_TRUE(Is(At(Screen({0, -400})), kBackground));
    EXPECT_TRUE(Is(At(Screen({0, 300})), {0, 255, 0}));
}

TEST_F(UiRendererTest, AnEllipseMaskShowsItsOwnAndItsChildrensPicturesOnlyInsideTheEllipse) {
    // The disc has a radius of 100. The sample (-90, 0) is 90 from the centre and shows, while
    // (-85, -85) is about 120 away and does not, although it lies inside the 200 by 200 rectangle.
    Image* disc = MakeImage(mCanvas, "disc", {0, 0}, {200, 200}, Color(1, 0, 0));
    disc->Object().AddComponent<Mask>()->SetShape(Mask::Shape::Ellipse);
    // A child reaching out of the disc's top-right corner.
    MakeImage(&disc->Object(), "child", {60, 60}, {120, 120}, Color(0, 1, 0));
    // A wide rectangle mask beside it, rotated a quarter turn: it cuts its image to a tall strip.
    SceneObject* stripMask = MakeRect(mCanvas, "stripMask", {0, -300}, {200, 40});
    // After the turn the mask is 40 wide and 200 tall. The sample 90 above its centre is visible
    // only with the rotated shape, and the one 60 to the side would be visible only with the
    // unrotated one.
    stripMask->GetTransform().SetLocalEulerAngles({0, 0, 90});
    stripMask->AddComponent<Mask>();
    // Larger than the mask in both directions, so the visible strip gets its outline from the mask
    // and not from the image.
    MakeImage(stripMask, "strip", {0, 0}, {200, 200}, Color(1, 1, 0));
    Render();
    EXPECT_TRUE(Is(At(Screen({-40, -40})), {255, 0, 0}));
    EXPECT_TRUE(Is(At(Screen({-90, 0})), {255, 0, 0}));
    EXPECT_TRUE(Is(At(Screen({-85, -85})), kBackground)) << "outside the ellipse, inside the rectangle";
    EXPECT_TRUE(Is(At(Screen({40, 40})), {0, 255, 0}));
    EXPECT_TRUE(Is(At(Screen({85, 85})), kBackground)) << "the child is cut by its parent's mask";
    EXPECT_TRUE(Is(At(Screen({0, -300 + 90})), {255, 255, 0}));
    EXPECT_TRUE(Is(At(Screen({60, -300})), kBackground));
}

TEST_F(UiRendererTest, AFocusedInputFieldShowsItsCaretAfterTheMeasuredText) {
    SceneObject* field = MakeRect(mCanvas, "field", {0, 0}, {600, 120});
    auto* input = field->AddComponent<InputField>();
    Text* text = MakeRect(field, "text", {0, 0}, {600, 120})->AddComponent<Text>();
    text->SetFontSize(80);
    text->SetColor(Color(1, 1, 1));
    text->SetAlignment(TextAnchor::MiddleLeft);
    input->SetTextComponent(text);
    // The trailing space moves the measured end away from the ink of the b, so the columns looked
    // at below stay empty until the caret is drawn.
    input->SetText("ab ");
    // The field is 600 wide and centred on 360, so its left edge, where the left-aligned text
    // starts, is at 60.
    const float end = 60.0f + mEngine.Service<Fonts>().Load(Text::kFont)->Measure("ab ", 80.0f, false).x;
    // Rows of the line where the pixels from `x` to 5 reference pixels on carry the text's white.
    const auto tintedRows = [&](float x) {
        int rows = 0;
        for (float y = 600; y < 680; y += 4) {
            bool tinted = false;
            for (float dx = 0; dx <= 5; dx += 1) {
                tinted = tinted || At({x + dx, y}).r > 100;
            }
            rows += tinted ? 1 : 0;
        }
        return rows;
    };
    Render();
    EXPECT_EQ(tintedRows(end), 0) << "no caret without focus";
    input->ActivateInputField();
    Render();
    // More than 15 of the 20 rows means a caret nearly as tall as the 80 unit line. The check 12
    // units, or 3 pixels, further right shows that it is narrow and not a filled block.
    EXPECT_GT(tintedRows(end), 15);
    EXPECT_EQ(tintedRows(end + 12), 0);
}

class UiRendererLetterboxTest : public UiRendererTest {
protected:
    UiRendererLetterboxTest() : UiRendererTest(260, 320) {}
};

// Compares what is drawn with what the event system hits, pixel by pixel, under rotation, uneven
// scale and letterboxing together. Both sides have to agree on the reference frame, as the hit
// test receives reference points and the drawing goes through the viewport's offset and scale.
TEST_F(UiRendererLetterboxTest, APictureLandsWhereTheEventSystemHitsIt) {
    // White as the tint leaves the picture's own colours unchanged for the checks at the end.
    Image* image = MakeImage(mCanvas, "picture", {-80, 120}, {300, 200}, Color::White());
    // Top row red, bottom row green: the picture stands the right way up.
    auto picture = std::make_shared<RgbaImage>(RgbaImage{1, 2, {255, 0, 0, 255, 0, 255, 0, 255}});
    image->SetPictureData(picture);
    image->GetTransform().SetLocalEulerAngles({0, 0, 30});
    image->GetTransform().SetLocalScale({1.2f, 0.8f, 1});
    Render();

    const EventSystem& events = mEngine.Service<EventSystem>();
    int mismatches = 0;
    int inside = 0;
    // The outermost pixels are skipped, so that the four neighbours looked up below stay within
    // the framebuffer.
    for (int y = 1; y + 1 < mGl.Height(); ++y) {
        for (int x = 1; x + 1 < mGl.Width(); ++x) {
            const bool hit = events.IsPointerOverUI(Reference(x, y));
            // Pixels on the rectangle's edge are partly covered; compare where all neighbours agree.
            bool edge = false;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                edge = edge || events.IsPointerOverUI(Reference(x + dx, y + dy)) != hit;
            }
            if (edge) {
                continue;
            }
            const uint8_t* p = GlTestContext::At(mPixels, mGl.Width(), x, y);
            const bool drawn = !Near({p[0], p[1], p[2]}, kBackground);
            inside += hit ? 1 : 0;
            mismatches += drawn != hit ? 1 : 0;
        }
    }
    // Guards against a comparison that agrees because nothing is hit or drawn. The scaled picture
    // measures 360 by 160 units, about 3600 pixels at quarter scale, so 500 is a loose lower
    // limit.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(mismatches, 0);
    const RectTransform& rect = image->GetRectTransform();
    // The point is in the picture's local space, before rotation and scale. With two rows over a
    // height of 200 the row centres lie at 50 and -50, so at 60 and -60 filtering between the rows
    // does not mix the colours.
    EXPECT_TRUE(Is(At(rect.LocalToScreen({0, 60, 0})), {255, 0, 0}));
    EXPECT_TRUE(Is(At(rect.LocalToScreen({0, -60, 0})), {0, 255, 0}));
    // The bars beside the reference frame stay as they were.
    EXPECT_TRUE(Near({mPixels[0], mPixels[1], mPixels[2]}, kBackground));
}

TEST(GlyphAtlasTest, GlyphsKeepTheirPlacesAsTheAtlasGrowsAndAFullAtlasRefusesUntilReset) {
    Engine engine;
    const std::shared_ptr<const Font> font = engine.Service<Fonts>().Load(Text::kFont);
    ASSERT_NE(font, nullptr);
    // The argument is the largest size the atlas may take. Twice the initial size leaves room for
    // growth before it is full.
    GlyphAtlas atlas(GlyphAtlas::kInitialSize * 2);
    const std::optional<GlyphAtlas::Entry> first = atlas.Find(*font, font->GlyphIndex(U'A'), 64);
    ASSERT_TRUE(first);
    // Copied out row by row now, because growth changes the atlas's row length: the same x and y
    // then stand for another index, y * Size() + x, in a larger buffer.
    const std::vector<uint8_t> firstPixels = [&] {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < first->height; ++row) {
            const auto start = atlas.Pixels().begin() + (first->y + row) * atlas.Size() + first->x;
            pixels.insert(pixels.end(), start, start + first->width);
        }
        return pixels;
    }();
    int placed = 1;
    // Consecutive glyph indices from B on ask for a new glyph each time, so the loop ends when
    // Find returns nothing. At that point glyph is the index that was refused, and it is used
    // again after Reset.
    unsigned glyph = font->GlyphIndex(U'B');
    while (atlas.Find(*font, glyph, 64)) {
        ++placed;
        ++glyph;
        // Stops an atlas that accepts everything from keeping the loop going forever.
        ASSERT_LT(placed, 1000) << "the atlas never fills";
    }
    EXPECT_EQ(atlas.Size(), GlyphAtlas::kInitialSize * 2);
    // The first glyph survived the growth where it was.
    const std::optional<GlyphAtlas::Entry> again = atlas.Find(*font, font->GlyphIndex(U'A'), 64);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, first->x);
    EXPECT_EQ(again->y, first->y);
    for (int row = 0; row < first->height; ++row) {
        for (int col = 0; col < first->width; ++col) {
            ASSERT_EQ(atlas.Pixels()[(first->y + row) * atlas.Size() + first->x + col],
                      firstPixels[row * first->width + col]);
        }
    }
    // Empties the atlas, so entries handed out earlier no longer describe its contents. The glyph
    // refused before now fits.
    atlas.Reset();
    EXPECT_TRUE(atlas.Find(*font, glyph, 64));
    // A space has no ink and takes no room, at any size.
    const std::optional<GlyphAtlas::Entry> space = atlas.Find(*font, font->GlyphIndex(U' '), 64);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->width, 0);
}

// A popup growing from nothing passes every size on the way: its glyphs are rendered at the atlas's few
// raster sizes, not once for each size they pass.
TEST_F(UiRendererTest, AScalingTextRendersItsGlyphsAtAFewSizesOnly) {
    SceneObject* popup = MakeRect(mCanvas, "popup", {0, 0}, {700, 300});
    SceneObject* object = MakeRect(popup, "label", {0, 0}, {700, 300});
    Text* text = object->AddComponent<Text>();
    text->SetFontSize(200);
    text->SetText("Velmoor");
    // At a quarter of the reference frame the text is 50 pixels large at full scale.
    constexpr int kSteps = 100;
    // Starts at 1 so that the scale runs from 0.01 to 1 and is never zero, with a full layout and
    // draw at every step.
    for (int step = 1; step <= kSteps; ++step) {
        const float scale = static_cast<float>(step) / kSteps;
        popup->GetTransform().SetLocalScale({scale, scale, 1.0f});
        Render();
    }
    // The count adds up over the renderer's life, so it covers all hundred steps. The o occurs
    // twice in the word but needs only one rendering per size.
    const size_t renderings = mRenderer.GlyphRenderings();
    // Six letters (V e l m o r) at the dozen raster sizes up to 58 pixels, where one rendering per size
    // passed would be some three hundred.
    EXPECT_GE(renderings, 6u);
    EXPECT_LE(renderings, 6u * 12u);
    Render();
    // Drawing the same text at the same scale again must be served from the atlas alone.
    EXPECT_EQ(mRenderer.GlyphRenderings(), renderings) << "a text at rest renders nothing new";
}

TEST(GlyphAtlasTest, RasterSizesAreAShortLadderAtOrJustAboveTheSizeAsked) {
    int previous = 0;
    std::set<int> rungs;
    // Counting in whole tenths covers 0.1 to 300.0 pixels without the rounding error that adding
    // 0.1 again and again would build up.
    for (int tenth = 1; tenth <= 3000; ++tenth) {
        const float pixels = static_cast<float>(tenth) / 10.0f;
        const int size = GlyphAtlas::RasterSize(pixels);
        // Sizes may not fall as the request grows, so a growing text never moves to a smaller
        // raster size.
        ASSERT_GE(size, previous) << pixels;
        if (pixels <= static_cast<float>(GlyphAtlas::kMaxRasterSize)) {
            ASSERT_GE(static_cast<float>(size), pixels);
            // Up to the maximum, a glyph is rendered at least as large as asked and at most a
            // quarter larger: 50 pixels may give up to 62. Small requests may go up to 8, where a
            // quarter would be less than a pixel or two.
            ASSERT_LE(static_cast<float>(size), std::max(pixels * 1.25f, 8.0f)) << pixels;
        } else {
            // Above the maximum the size stays capped, so larger glyphs have to be scaled up from
            // it.
            ASSERT_EQ(size, GlyphAtlas::kMaxRasterSize);
        }
        previous = size;
        rungs.insert(size);
    }
    // The set keeps each size once, so its length is the number of different sizes that one glyph
    // can take up in the atlas over this range.
    EXPECT_LE(rungs.size(), 20u);
    EXPECT_EQ(GlyphAtlas::RasterSize(0.0f), 0);
}
