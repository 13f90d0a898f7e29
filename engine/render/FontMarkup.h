#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of text in one style, decoded to code points. A line break ends a run and is not part of
/// its text.
struct FontRun {
    std::u32string text;
    /// Font size in reference pixels.
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
    /// The value of the enclosing colour tag ("#FF0000", "yellow"); "" for the text's own colour.
    std::string color;
    /// True when a line break follows this run.
    bool endsLine = false;
};

/// The rich text of texts: <size=N>...</size>, <color=#RRGGBB>...</color> (also #RRGGBBAA or a colour
/// name), <b> and <i> change the look of the runs they enclose and take no room; other text that looks
/// like a tag is shown as written. Text is UTF-8; a malformed sequence reads as U+FFFD.
class FontMarkup {
public:
    /// `text` split into styled runs at tags and line breaks; every tag is taken as written when
    /// `richText` is off. Sizes start at `size`.
    static std::vector<FontRun> Parse(std::string_view text, float size, bool richText);
    /// `text` without the rich-text tags.
    static std::string Strip(std::string_view text);
    /// True for a code point drawn about one em wide (CJK, Hangul, full-width forms, emoji); lines may
    /// break on either side of one.
    static bool IsWide(char32_t codePoint);
};

} // namespace engine
