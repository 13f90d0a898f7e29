#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/FontMarkup.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

/// A typeface read with FreeType from the bytes of a TrueType or OpenType file, with the faces it
/// borrows from: a bold face for bold runs and fallback faces for the code points it lacks. Texts are
/// shaped with HarfBuzz (GPOS kerning, mark placement, ligatures) and broken into lines at '\n' and,
/// given a width, at word boundaries. Sizes are font sizes in reference pixels (the em square). Metrics
/// are the font's design metrics scaled linearly, without hinting, so a text measures the same headless
/// and in the window at any scale and a fractional size tag measures exactly. Main thread only.
class Font {
public:
    /// One glyph of a laid-out text: the face that draws it and where it sits on its line.
    struct PlacedGlyph {
        const Font* face = nullptr;
        /// The glyph's index in its face (a ligature or a shaped form need not be any one code point's).
        unsigned glyph = 0;
        /// Font size in reference pixels.
        float size = 0.0f;
        /// Origin from the start of its line, in reference pixels.
        float x = 0.0f;
        /// Origin above the baseline (a mark raised onto its base), in reference pixels.
        float y = 0.0f;
        /// Index of the styled run it belongs to in TextLayout::runs.
        size_t run = 0;
    };
    /// One line of a laid-out text.
    struct Line {
        /// The glyphs of the line: TextLayout::glyphs[first, first + count).
        size_t first = 0;
        size_t count = 0;
        float width = 0.0f;
        /// The largest font size on the line, which sets its height.
        float size = 0.0f;
    };
    /// A text broken into lines and placed glyph by glyph, with the room it takes (what Measure returns).
    struct TextLayout {
        std::vector<FontRun> runs;
        std::vector<PlacedGlyph> glyphs;
        std::vector<Line> lines;
        Vector2 size;
    };
    /// A glyph rendered to coverage: rows top to bottom, one byte a pixel; `left` and `top` place its
    /// top-left corner relative to the pen on the baseline, in pixels (y up).
    struct GlyphBitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> coverage;
    };

    /// The face in `bytes` (the first of a collection); nullptr when FreeType rejects them, with the
    /// reason in `error`. `name` is the resource name it is known by.
    static std::unique_ptr<Font> FromBytes(std::string name, std::string bytes, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The resource name it was loaded as ("fonts/DejaVuSans").
    const std::string& Name() const { return mName; }
    /// The face bold runs use; without one they use this face.
    void SetBold(std::shared_ptr<const Font> bold) { mBold = std::move(bold); }
    /// Adds a face that supplies the glyphs this one (and its bold face) lacks; tried in the order added.
    void AddFallback(std::shared_ptr<const Font> fallback) { mFallbacks.push_back(std::move(fallback)); }

    /// True when this face has a glyph of its own for the code point.
    bool HasGlyph(char32_t codePoint) const;
    /// The index of the code point's glyph in this face; 0 (the missing glyph) when it has none.
    unsigned GlyphIndex(char32_t codePoint) const;
    /// Horizontal advance of the code point's glyph in this face (its missing glyph when it has none).
    float Advance(char32_t codePoint, float size) const;
    /// Kerning adjustment between two neighbouring code points from the face's legacy 'kern' table
    /// (negative pulls together); shaped texts take GPOS kerning instead.
    float Kerning(char32_t left, char32_t right, float size) const;
    /// Height of the face above the baseline (positive).
    float Ascender(float size) const { return Scale(mAscender, size); }
    /// Depth of the face below the baseline (negative).
    float Descender(float size) const { return Scale(mDescender, size); }
    /// Distance from one baseline to the next.
    float LineHeight(float size) const { return Scale(mLineHeight, size); }

    /// Size of a UTF-8 text at `size`: the widest line by the tallest line sizes summed, lines broken at
    /// '\n'. With `richText` the tags of FontMarkup take no room and each run is measured at its own size
    /// and weight; neighbouring characters of one face and size are shaped together, across colour tags
    /// too, so kerning and ligatures hold there.
    Vector2 Measure(std::string_view text, float size, bool richText) const;
    /// The text laid out as Measure measures it: the same runs, faces and shaping, so what is drawn takes
    /// exactly the room that was measured. A line wider than `maxWidth` breaks after the last space (or
    /// beside a wide character) that keeps it within; a word longer than the width stays whole. Spaces at a
    /// break take no room.
    TextLayout Layout(std::string_view text, float size, bool richText,
                      float maxWidth = std::numeric_limits<float>::infinity()) const;
    /// The code point's glyph in this face rendered at a size in whole pixels (its missing glyph when it has
    /// none); empty for glyphs without ink (a space), nullopt when FreeType cannot render it.
    std::optional<GlyphBitmap> Rasterize(char32_t codePoint, int pixelSize) const;
    /// Glyph `glyphIndex` of this face rendered like Rasterize.
    std::optional<GlyphBitmap> RasterizeGlyph(unsigned glyphIndex, int pixelSize) const;

private:
    struct Glyph {
        unsigned index = 0;
        long advance = 0; ///< in font units
    };

    Font(std::string name, std::string bytes);
    const Glyph& GlyphOf(char32_t codePoint) const;
    /// The face that draws this code point for a run in `face`: it, else the first fallback having it.
    const Font& FaceFor(const Font& face, char32_t codePoint) const;
    float Scale(long units, float size) const { return static_cast<float>(units) * size / mUnitsPerEm; }
    /// A shaped glyph with what line breaking needs: the character it starts at and its advance.
    struct ShapedGlyph {
        PlacedGlyph placed;
        /// Index in the line's characters of the first character it draws.
        size_t character = 0;
        /// Pen position before it, from the start of the unbroken line.
        float pen = 0.0f;
        float advance = 0.0f;
    };
    /// Shapes `text` (characters `first` … of a line, in this face at one size) and appends its glyphs
    /// from pen position `pen`; returns the pen after it.
    float Shape(std::u32string_view text, size_t first, float size, float pen,
                std::vector<ShapedGlyph>& out) const;

    std::string mName;
    /// FreeType reads the face from this buffer for as long as the face lives.
    std::string mBytes;
    FT_LibraryRec_* mLibrary = nullptr;
    FT_FaceRec_* mFace = nullptr;
    /// HarfBuzz reads the same buffer, at a scale of one em square so positions come in font units.
    hb_font_t* mShaper = nullptr;
    float mUnitsPerEm = 1.0f;
    long mAscender = 0;
    long mDescender = 0;
    long mLineHeight = 0;
    bool mHasKerning = false;
    mutable std::unordered_map<char32_t, Glyph> mGlyphs;
    std::shared_ptr<const Font> mBold;
    std::vector<std::shared_ptr<const Font>> mFallbacks;
};

} // namespace engine
