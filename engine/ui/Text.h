#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Where content sits in its rectangle (texts, layout groups).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The anchor as fractions of a rectangle: x 0 left to 1 right, y 0 bottom to 1 top.
Vector2 TextAnchorFraction(TextAnchor anchor);

/// A text drawn in the rectangle in the shipped font (kFont), shaped (kerning, marks, ligatures) and, with
/// wrapping on, broken at word boundaries so its lines fit the rectangle's width. With rich text on, the
/// tags of FontMarkup (<size=N>, <color=...>, <b>, <i>) change the look of the runs they enclose; other
/// text that looks like a tag is shown as written.
class Text : public ComponentOf<Text, Graphic> {
public:
    /// The font every text is measured and drawn in.
    static constexpr std::string_view kFont = "fonts/DejaVuSans";

    Text() { mColor = Color(0.196f, 0.196f, 0.196f, 1.0f); }

    /// The content as written, tags included (UTF-8).
    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    /// The content as the player reads it: tags removed when rich text is on.
    std::string PlainText() const;
    /// Font size in reference pixels.
    int FontSize() const { return mFontSize; }
    void SetFontSize(int size) { mFontSize = size; }
    TextAnchor Alignment() const { return mAlignment; }
    void SetAlignment(TextAnchor alignment) { mAlignment = alignment; }
    bool RichText() const { return mRichText; }
    void SetRichText(bool value) { mRichText = value; }
    /// True (the default) when lines longer than the rectangle is wide break at word boundaries; a word
    /// wider than the rectangle stays whole. Off, lines break only at line breaks.
    bool Wrap() const { return mWrap; }
    void SetWrap(bool value) { mWrap = value; }

    /// The width the text needs on one line per line break (unwrapped), in reference pixels, measured in
    /// kFont (each size run at its size). When the font cannot be loaded this is an estimate instead: half
    /// the size per narrow character, the whole size per wide (CJK, full-width) one.
    float PreferredWidth() const;
    /// Where a caret before byte `byteOffset` of the first line stands: a box `width` wide in local space
    /// (relative to the pivot) whose left edge is the measured width of the text before it, as tall as the
    /// line. nullopt when the font cannot be loaded.
    std::optional<Rect> CaretRect(size_t byteOffset, float width) const;

    /// `text` without the rich-text tags described above.
    static std::string StripRichText(std::string_view text);

protected:
    void AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const override;

private:
    float EstimatedWidth() const;
    /// The top of the laid-out block of `height` in the rectangle, after the vertical alignment.
    float BlockTop(const Rect& rect, float height) const;
    /// The left end of a line of `width` in the rectangle, after the horizontal alignment.
    float LineLeft(const Rect& rect, float width) const;

    std::string mText;
    int mFontSize = 14;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    bool mRichText = true;
    bool mWrap = true;
};

} // namespace engine
