/*
 * Checks text measuring against FreeType itself and against sums of simpler measurements, then
 * checks how fonts are loaded and shared by name. Faces come from the shipped assets, either
 * straight from their bytes or through the Fonts service, which also supplies bold and fallback
 * faces. Expected widths are mostly computed at run time, so they follow the font files instead of
 * fixed numbers.
 */
#include "engine/render/Font.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Fonts.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

// The path must resolve under the default root, as the result of FullPath is dereferenced
// directly. A file that cannot be read gives an empty string, which then shows up as a font that
// fails to load.
std::string ShippedFile(const std::string& resourcePath) {
    const Resources resources(Resources::DefaultRoot());
    return Resources::ReadFile(*resources.FullPath(resourcePath)).value_or("");
}

std::unique_ptr<Font> ShippedFont(const std::string& file) {
    std::string error;
    std::unique_ptr<Font> font = Font::FromBytes("fonts/test", ShippedFile(file), error);
    // Not fatal, because the helper returns a value; callers assert on the pointer before they use
    // it.
    EXPECT_NE(font, nullptr) << error;
    return font;
}

/// Width of a string laid out by FreeType itself at a pixel size: unhinted advances plus kerning.
float FreeTypeWidth(const std::string& file, const std::u32string& text, int pixels) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType does not copy a memory face's data, so this string has to live until FT_Done_Face.
    const std::string bytes = ShippedFile(file);
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face),
              0);
    EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)), 0);
    double width = 0.0;
    FT_UInt previous = 0;
    for (const char32_t cp : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        FT_Fixed advance = 0;
        FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance);
        // FT_Get_Advance gives scaled advances in 16.16 fixed point, hence the division by 65536;
        // kerning comes in 26.6 and is divided by 64.
        width += static_cast<double>(advance) / 65536.0;
        // Zero stands for no glyph before this one. It is also the index of the missing glyph, so
        // no kerning is looked up after one.
        if (previous != 0) {
            FT_Vector kerning{0, 0};
            // Unfitted kerning keeps fractions of a pixel, in line with the unhinted advances.
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kerning);
            width += static_cast<double>(kerning.x) / 64.0;
        }
        previous = glyph;
    }
    // The face goes before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return static_cast<float>(width);
}

} // namespace

TEST(FontTest, MeasuresWithTheFontsAdvancesAndKerning) {
    std::unique_ptr<Font> font = ShippedFont("fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    const float freeType = FreeTypeWidth("fonts/DejaVuSans.ttf", U"Velmoor", 32);
    EXPECT_NEAR(font->Measure("Velmoor", 32, true).x, freeType, 0.01f);
    EXPECT_LT(font->Kerning(U'V', U'e', 32), 0.0f) << "the pair is kerned, so the test sees kerning";
    EXPECT_GT(font->Measure("WWW", 20, true).x, 2 * font->Measure("iii", 20, true).x);
    // Metrics scale with the size, so a layout scales with its texts.
    EXPECT_FLOAT_EQ(font->Measure("Velmoor", 64, true).x, 2 * font->Measure("Velmoor", 32, true).x);
    EXPECT_GT(font->Ascender(32), 0.0f);
    EXPECT_LT(font->Descender(32), 0.0f);
    // The descender is negative, so subtracting it adds the depth below the baseline.
    EXPECT_GE(font->LineHeight(32), font->Ascender(32) - font->Descender(32));
}

TEST(FontTest, RichTextRunsAreMeasuredInTheirOwnSizeAndWeight) {
    Engine engine;
    const std::shared_ptr<const Font> font = engine.Service<Fonts>().Load("fonts/DejaVuSans");
    ASSERT_NE(font, nullptr);
    const auto width = [&](const char* text, bool rich = true) { return font->Measure(text, 32, rich).x; };

    struct Case {
        const char* text;
        float expected;
    };
    // A size tag scales only its own run: "Vel" at 64 is twice its width at 32, and at 0 it takes
    // no room. Of two lines the wider one counts. A size that is not a number leaves the tag as
    // plain text, so it measures the same as with rich text off.
    const Case cases[] = {
        // Tags take no room, and a colour change inside a word keeps its kerning.
        {"<color=#FF0000>V</color>elmoor", width("Velmoor")},
        {"<i>Velmoor</i>", width("Velmoor")},
        {"<size=64>Vel</size>moor", 2 * width("Vel") + width("moor")},
        {"<size=16>Vel</size><size=16>moor</size>", width("Velmoor") / 2},
        {"<size=0>Vel</size>moor", width("moor")},
        {"Velmoor\n<size=16>Velmoor</size>", width("Velmoor")},
        {"<size=big>x", width("<size=big>x", false)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(width(c.text), c.expected, 1e-3f) << c.text;
    }
    EXPECT_GT(width("<b>Velmoor</b>"), width("Velmoor") * 1.05f) << "bold runs use the bold face";
    EXPECT_GT(width("<b>x</b>", false), width("<b>x</b>")) << "without rich text tags are text";

    // Two newlines make three lines, and the empty one in the middle has full height.
    EXPECT_FLOAT_EQ(font->Measure("a\n\nb", 32, true).y, 3 * font->LineHeight(32));
    EXPECT_FLOAT_EQ(font->Measure("a\n<size=64>b</size>", 32, true).y,
                    font->LineHeight(32) + font->LineHeight(64));
}

TEST(FontTest, MalformedUtf8AndMissingGlyphsNeverBreakMeasuring) {
    std::unique_ptr<Font> font = ShippedFont("fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    const float replacement = font->Advance(0xFFFD, 20);
    ASSERT_GT(replacement, 0.0f);
    struct Case {
        const char* bytes;
        int replaced; ///< U+FFFD glyphs measured
    };
    // Every rejected byte becomes one U+FFFD. The cases include a stray lead byte, a sequence cut
    // short (two bytes, two glyphs), an overlong form, a surrogate (three) and a value above
    // U+10FFFF (four).
    const Case cases[] = {
        {"\xFF", 1},         {"\xC3", 1},         {"\xE2\x82", 2},
        {"\xC0\xAF", 2},     {"\xED\xA0\x80", 3}, {"\xF4\x90\x80\x80", 4},
        {"\x80\x80\x80", 3},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(font->Measure(c.bytes, 20, true).x, c.replaced * replacement, 1e-3f)
            << testing::PrintToString(std::string(c.bytes));
    }
    // Only the lead byte is replaced; the bracket after it is not swallowed as its continuation.
    // The right-hand string spells U+FFFD out in UTF-8.
    EXPECT_NEAR(font->Measure("a\xC3(b", 20, true).x, font->Measure("a\xEF\xBF\xBD(b", 20, true).x, 1e-3f);

    // A code point the face lacks takes its missing glyph's room, unless a fallback face has it.
    EXPECT_FALSE(font->HasGlyph(U'你'));
    // Glyph 0 is the face's missing glyph, taken once for each of the two characters.
    EXPECT_FLOAT_EQ(font->Measure("你好", 20, true).x, 2 * font->Advance(0, 20));
    EXPECT_GT(font->Advance(0, 20), 0.0f);
    font->AddFallback(ShippedFont("fonts/WenQuanYiMicroHei.ttc"));
    EXPECT_FLOAT_EQ(font->Measure("你好", 20, true).x, 40.0f) << "CJK glyphs are one em wide";
    // Faces may be mixed within one text: the letter keeps the main face's advance and only the
    // character it lacks comes from the fallback, 20 wide at size 20.
    EXPECT_NEAR(font->Measure("a你", 20, true).x, font->Advance(U'a', 20) + 20.0f, 1e-3f);
}

TEST(FontTest, FontsAreSharedByNameAndABadFileIsLoggedOnce) {
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "fonts");
    std::filesystem::copy_file(*Resources(Resources::DefaultRoot()).FullPath("fonts/DejaVuSans.ttf"),
                               assets.Path() / "fonts" / "Plain.ttf");
    testsupport::WriteFile(assets.Path() / "fonts" / "Broken.ttf", "not a font at all");
    // The temporary directory is the asset root and is declared before the engine, so it is
    // removed only after the engine has gone.
    Engine engine(EngineOptions{"", assets.Str(), 1});
    Fonts& fonts = engine.Service<Fonts>();
    testsupport::LogCapture log;

    const std::shared_ptr<const Font> plain = fonts.Load("fonts/Plain");
    ASSERT_NE(plain, nullptr);
    // Compares pointers: the second load must return the same font, not an equal one.
    EXPECT_EQ(fonts.Load("fonts/Plain"), plain);
    EXPECT_EQ(log.Errors().size(), 1u) << "only the missing CJK fallback of this asset root";
    EXPECT_EQ(plain->Measure("<b>ab</b>", 20, true).x, plain->Measure("ab", 20, true).x)
        << "no bold file: bold runs use the regular face";

    // One name without a file, one file that is no font, and one path that climbs out of the asset
    // root.
    for (const char* bad : {"fonts/Missing", "fonts/Broken", "../fonts/Plain"}) {
        SCOPED_TRACE(bad);
        // Cleared for each name, so the single error expected below belongs to this name's two
        // loads.
        log.Clear();
        EXPECT_EQ(fonts.Load(bad), nullptr);
        // The failure is remembered: the second try gives null again but adds no second message.
        EXPECT_EQ(fonts.Load(bad), nullptr);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}
