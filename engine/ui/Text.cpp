/*
 * Measures text and turns it into coloured glyphs for the interface's draw list. The font does the
 * shaping and line breaking; the code here places the resulting lines in the rectangle by the
 * alignment and picks a colour for each run. Drawing and the caret share BlockTop and LineLeft, so
 * a change to either moves both. Local y grows upwards, so lines are laid out by lowering a top
 * edge.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/render/FontMarkup.h"
#include "engine/render/Fonts.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
namespace {

/// The colour of a rich-text colour tag: #RRGGBB, #RRGGBBAA or one of the usual names; nullopt for a
/// name it does not know, which leaves the text's own colour.
std::optional<Color> TagColor(std::string_view value) {
    // Each pair of hex digits fills one byte, and alpha stays 255 unless a fourth pair is given:
    // #FF8000 gives 255, 128, 0, 255.
    if (value.starts_with('#')) {
        const std::string_view hex = value.substr(1);
        std::array<int, 4> bytes{0, 0, 0, 255};
        for (size_t i = 0; i * 2 < hex.size() && i < bytes.size(); ++i) {
            const char* first = hex.data() + i * 2;
            // Both characters must be consumed: in 1G parsing stops after the 1, so the whole tag
            // colour is refused.
            if (std::from_chars(first, first + 2, bytes[i], 16).ptr != first + 2) {
                return std::nullopt;
            }
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"aqua", Color::FromBytes(0, 255, 255)},        {"black", Color::FromBytes(0, 0, 0)},
        {"blue", Color::FromBytes(0, 0, 255)},          {"brown", Color::FromBytes(165, 42, 42)},
        {"cyan", Color::FromBytes(0, 255, 255)},        {"darkblue", Color::FromBytes(0, 0, 160)},
        {"fuchsia", Color::FromBytes(255, 0, 255)},     {"green", Color::FromBytes(0, 128, 0)},
        {"grey", Color::FromBytes(128, 128, 128)},      {"gray", Color::FromBytes(128, 128, 128)},
        {"lightblue", Color::FromBytes(173, 216, 230)}, {"lime", Color::FromBytes(0, 255, 0)},
        {"magenta", Color::FromBytes(255, 0, 255)},     {"maroon", Color::FromBytes(128, 0, 0)},
        {"navy", Color::FromBytes(0, 0, 128)},          {"olive", Color::FromBytes(128, 128, 0)},
        {"orange", Color::FromBytes(255, 165, 0)},      {"purple", Color::FromBytes(128, 0, 128)},
        {"red", Color::FromBytes(255, 0, 0)},           {"silver", Color::FromBytes(192, 192, 192)},
        {"teal", Color::FromBytes(0, 128, 128)},        {"white", Color::FromBytes(255, 255, 255)},
        {"yellow", Color::FromBytes(255, 255, 0)},
    };
    for (const auto& [name, color] : kNames) {
        // The sizes are compared first because std::equal reads as many characters from value as
        // name has. Only value is lowered, so the names in the table must be lower case.
        if (name.size() == value.size() &&
            std::equal(name.begin(), name.end(), value.begin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            return color;
        }
    }
    return std::nullopt;
}

/// The baseline of a line whose top is `top`: the face's ascent and descent centred in the line height.
float Baseline(const Font& font, float top, float size) {
    // The descender is signed, negative below the baseline. With line height 20, ascender 14 and
    // descender -4 the ink is 18, the spare 2 is split evenly, and the baseline lies 15 below top.
    const float ink = font.Ascender(size) - font.Descender(size);
    return top - (font.LineHeight(size) - ink) * 0.5f - font.Ascender(size);
}

} // namespace

Vector2 TextAnchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    // Relies on the enumeration listing three columns per row, from the top row down: MiddleRight
    // is 5, so column 2 gives x 1 and row 1 gives y 0.5.
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

std::string Text::StripRichText(std::string_view text) {
    return FontMarkup::Strip(text);
}

std::string Text::PlainText() const {
    return mRichText ? StripRichText(mText) : mText;
}

float Text::PreferredWidth() const {
    // A negative font size counts as 0 here and wherever else the text is measured or laid out.
    const float size = static_cast<float>(std::max(mFontSize, 0));
    if (std::shared_ptr<const Font> font = GetEngine().Service<Fonts>().Load(kFont)) {
        return font->Measure(mText, size, mRichText).x;
    }
    return EstimatedWidth();
}

float Text::EstimatedWidth() const {
    float widest = 0.0f;
    float line = 0.0f;
    // A line can consist of several runs, as a tag starts a new one, so the width adds up until a
    // run ends the line. At size 20, two narrow characters and one wide one make 40.
    for (const FontRun& run :
         FontMarkup::Parse(mText, static_cast<float>(std::max(mFontSize, 0)), mRichText)) {
        for (const char32_t cp : run.text) {
            line += FontMarkup::IsWide(cp) ? run.size : run.size * 0.5f;
        }
        if (run.endsLine) {
            widest = std::max(widest, line);
            line = 0.0f;
        }
    }
    // The last line may have no run that ends it, so it is compared here.
    return std::max(widest, line);
}

float Text::BlockTop(const Rect& rect, float height) const {
    const float fraction = TextAnchorFraction(mAlignment).y;
    // For a rectangle from -50 to 50 and a block 40 high, the upper alignment gives 50, the middle
    // one 20 and the lower one -10.
    return rect.y + fraction * rect.height + (1.0f - fraction) * height;
}

float Text::LineLeft(const Rect& rect, float width) const {
    // A line wider than the rectangle makes the difference negative, so a centred line sticks out
    // equally on both sides.
    return rect.x + TextAnchorFraction(mAlignment).x * (rect.width - width);
}

std::optional<Rect> Text::CaretRect(size_t byteOffset, float width) const {
    const std::shared_ptr<const Font> font = GetEngine().Service<Fonts>().Load(kFont);
    if (font == nullptr) {
        return std::nullopt;
    }
    const float size = static_cast<float>(std::max(mFontSize, 0));
    const Font::TextLayout layout = font->Layout(mText, size, mRichText);
    const Font::Line& line = layout.lines.front();
    const Rect rect = GetRectTransform().LocalRect();
    const float top = BlockTop(rect, layout.size.y);
    // An offset past the end is cut to the text's length, which puts the caret after the last
    // character.
    const std::string_view before = std::string_view(mText).substr(0, std::min(byteOffset, mText.size()));
    const float x = LineLeft(rect, line.width) + font->Measure(before, size, mRichText).x;
    const float height = font->LineHeight(line.size);
    // The rectangle starts at its bottom edge, hence top minus height.
    return Rect(x, top - height, width, height);
}

void Text::AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const {
    const std::shared_ptr<const Font> font = GetEngine().Service<Fonts>().Load(kFont);
    if (font == nullptr || mColor.a * alpha <= 0.0f) {
        return;
    }
    const Rect rect = GetRectTransform().LocalRect();
    // An infinite width means no wrapping; a rectangle without width is treated that way too.
    const float wrapWidth = mWrap && rect.width > 0.0f ? rect.width : std::numeric_limits<float>::infinity();
    const Font::TextLayout layout =
        font->Layout(mText, static_cast<float>(std::max(mFontSize, 0)), mRichText, wrapWidth);
    // Parallel to layout.runs, so that a glyph finds its colour through its run index.
    std::vector<Color> runColors;
    runColors.reserve(layout.runs.size());
    for (const FontRun& run : layout.runs) {
        // A tagged run takes the tag's colour; fading the text (its alpha, its group's) fades it too.
        Color color = run.color.empty() ? mColor : TagColor(run.color).value_or(mColor);
        // An untagged run already carries the alpha of mColor and must not be multiplied by it
        // twice. With that alpha at 0.5, an opaque red run also ends at 0.5 times the inherited
        // alpha.
        color.a *= (run.color.empty() ? 1.0f : mColor.a) * alpha;
        runColors.push_back(color);
    }
    float top = BlockTop(rect, layout.size.y);
    std::vector<UiGlyph> glyphs;
    glyphs.reserve(layout.glyphs.size());
    for (const Font::Line& line : layout.lines) {
        const float baseline = Baseline(*font, top, line.size);
        const float left = LineLeft(rect, line.width);
        // A line owns a contiguous range of the layout's glyphs, whose positions are relative to
        // the line's left end and baseline.
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            const Font::PlacedGlyph& g = layout.glyphs[i];
            glyphs.push_back({g.face,
                              g.glyph,
                              g.size,
                              {left + g.x, baseline + g.y},
                              runColors[g.run],
                              layout.runs[g.run].italic});
        }
        // Each line moves the top down by its own height, so a line with a larger size takes more
        // room.
        top -= font->LineHeight(line.size);
    }
    list.AddGlyphs(toScreen, glyphs);
}

} // namespace engine
