#include "engine/core/Resources.h"
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::unique_ptr<Font> LoadFont(const std::string& resourcePath) {
    const Resources resources(Resources::DefaultRoot());
    std::string error;
    std::unique_ptr<Font> font = Font::FromBytes(
        "fonts/test", Resources::ReadFile(*resources.FullPath(resourcePath)).value_or(""), error);
    EXPECT_NE(font, nullptr) << error;
    return font;
}

/// The characters of each laid-out line, read back from the glyphs' runs (one glyph per character in the
/// plain Latin and CJK texts used here).
std::vector<size_t> GlyphsPerLine(const Font::TextLayout& layout) {
    std::vector<size_t> counts;
    for (const Font::Line& line : layout.lines) {
        counts.push_back(line.count);
    }
    return counts;
}

} // namespace

// DejaVu Sans kerns "AV" and "To" in its GPOS table; shaped, the pairs sit closer than their advances.
TEST(FontShapingTest, PairsAreKernedByTheShaper) {
    std::unique_ptr<Font> font = LoadFont("fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    for (const char* pair : {"AV", "To", "Ty"}) {
        const std::string text(pair);
        const float advances = font->Advance(static_cast<char32_t>(text[0]), 40) +
                               font->Advance(static_cast<char32_t>(text[1]), 40);
        const float shaped = font->Measure(text, 40, false).x;
        EXPECT_LT(shaped, advances - 1.0f) << pair;
        const Font::TextLayout layout = font->Layout(text, 40, false);
        ASSERT_EQ(layout.glyphs.size(), 2u) << pair;
        EXPECT_LT(layout.glyphs[1].x, font->Advance(static_cast<char32_t>(text[0]), 40)) << pair;
    }
    EXPECT_FLOAT_EQ(font->Measure("HH", 40, false).x, 2 * font->Advance(U'H', 40)) << "no kerning between H";
}

// A combining mark takes no room of its own and is drawn over its base, raised above it.
TEST(FontShapingTest, CombiningMarksSitOnTheirBase) {
    std::unique_ptr<Font> font = LoadFont("fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    constexpr float kSize = 64.0f;
    for (const char* text : {"q\xCC\x81", "x\xCC\x83", "n\xCC\x88"}) { // q + acute, x + tilde, n + diaeresis
        SCOPED_TRACE(text);
        const std::string base(text, 1);
        EXPECT_NEAR(font->Measure(text, kSize, false).x, font->Measure(base, kSize, false).x, 1e-3f);
        const Font::TextLayout layout = font->Layout(text, kSize, false);
        ASSERT_EQ(layout.glyphs.size(), 2u);
        const Font::PlacedGlyph& mark = layout.glyphs[1];
        ASSERT_NE(mark.glyph, 0u);
        const std::optional<Font::GlyphBitmap> ink =
            font->RasterizeGlyph(mark.glyph, static_cast<int>(kSize));
        ASSERT_TRUE(ink);
        ASSERT_GT(ink->width, 0);
        const float inkCentre =
            mark.x + static_cast<float>(ink->left) + static_cast<float>(ink->width) * 0.5f;
        EXPECT_GT(inkCentre, 0.0f);
        EXPECT_LT(inkCentre, font->Advance(static_cast<char32_t>(text[0]), kSize));
        const std::optional<Font::GlyphBitmap> baseInk =
            font->RasterizeGlyph(layout.glyphs[0].glyph, static_cast<int>(kSize));
        ASSERT_TRUE(baseInk);
        const float markBottom = mark.y + static_cast<float>(ink->top - ink->height);
        EXPECT_GE(markBottom, static_cast<float>(baseInk->top) - 2.0f) << "the mark sits above its base";
    }
    // A base and mark with a precomposed form are drawn as that one glyph.
    const Font::TextLayout composed = font->Layout("e\xCC\x81", kSize, false);
    ASSERT_EQ(composed.glyphs.size(), 1u);
    EXPECT_EQ(composed.glyphs[0].glyph, font->GlyphIndex(U'\u00E9'));
}

TEST(FontShapingTest, LinesWrapAtWordBoundariesWithinTheWidth) {
    std::unique_ptr<Font> font = LoadFont("fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    font->AddFallback(LoadFont("fonts/WenQuanYiMicroHei.ttc"));
    const auto width = [&](const char* text) { return font->Measure(text, 20, false).x; };
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<size_t> glyphsPerLine;
    };
    const Case cases[] = {
        {"alpha beta gamma", width("alpha beta gamma"), {16}},
        {"alpha beta gamma", width("alpha beta gamma") - 1.0f, {11, 5}},
        {"alpha beta gamma", width("alpha beta"), {11, 5}},
        {"alpha beta gamma", width("alpha be"), {6, 5, 5}},
        {"alpha beta gamma", 1.0f, {6, 5, 5}}, // a word wider than the width stays whole
        {"alphabetagamma", 30.0f, {14}},       // nowhere to break
        {"one two\nthree four", width("three"), {4, 3, 6, 4}},
        {"one two\n", width("three"), {4, 3, 0}},
        {"alpha  beta", width("alpha"), {7, 4}}, // both spaces stay at the end of the first line
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", 50.0f, {2, 2}}, // CJK breaks between characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.maxWidth));
        const Font::TextLayout layout = font->Layout(c.text, 20, false, c.maxWidth);
        EXPECT_EQ(GlyphsPerLine(layout), c.glyphsPerLine);
        const bool anyWordFits = c.maxWidth >= width("alpha");
        for (const Font::Line& line : layout.lines) {
            if (anyWordFits) {
                EXPECT_LE(line.width, c.maxWidth + 0.01f);
            }
            if (line.count > 0) {
                EXPECT_NEAR(layout.glyphs[line.first].x, 0.0f, 1e-3f) << "each line starts at its left end";
            }
        }
        EXPECT_NEAR(layout.size.y, static_cast<float>(layout.lines.size()) * font->LineHeight(20), 1e-3f);
    }
    // A wrapped line's trailing space takes no room: the first line is as wide as its word.
    const Font::TextLayout wrapped = font->Layout("alpha beta", 20, false, width("alpha b"));
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_NEAR(wrapped.lines[0].width, width("alpha"), 1e-3f);
    EXPECT_NEAR(wrapped.lines[1].width, width("beta"), 1e-3f);
}

TEST(FontShapingTest, WrappedRichTextKeepsEachGlyphsRun) {
    std::unique_ptr<Font> font = LoadFont("fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    const Font::TextLayout layout = font->Layout("red <color=#00FF00>green words</color> up", 20, true,
                                                 font->Measure("green words", 20, false).x);
    ASSERT_EQ(layout.lines.size(), 2u);
    ASSERT_EQ(layout.runs.size(), 3u);
    // "red green " on the first line, "words up" on the second: the colour run spans the break.
    EXPECT_EQ(layout.glyphs[layout.lines[0].first].run, 0u);
    EXPECT_EQ(layout.glyphs[layout.lines[0].first + layout.lines[0].count - 2].run, 1u);
    EXPECT_EQ(layout.glyphs[layout.lines[1].first].run, 1u);
    EXPECT_EQ(layout.glyphs.back().run, 2u);
}
