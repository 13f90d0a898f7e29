#pragma once

#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

/// A typeface read with FreeType from the bytes of a TrueType or OpenType file, with the faces it
/// borrows from: a bold face for bold runs and fallback faces for the code points it lacks. Sizes are
/// font sizes in reference pixels (the em square). Metrics are the font's design metrics scaled
/// linearly, without hinting, so a text measures the same headless and in the window at any scale and a
/// fractional size tag measures exactly. Glyph metrics are cached per code point on first use. Main
/// thread only.
class Font {
public:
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
    /// Horizontal advance of the code point's glyph in this face (its missing glyph when it has none).
    float Advance(char32_t codePoint, float size) const;
    /// Kerning adjustment between two neighbouring code points in this face (negative pulls together).
    float Kerning(char32_t left, char32_t right, float size) const;
    /// Height of the face above the baseline (positive).
    float Ascender(float size) const { return Scale(mAscender, size); }
    /// Depth of the face below the baseline (negative).
    float Descender(float size) const { return Scale(mDescender, size); }
    /// Distance from one baseline to the next.
    float LineHeight(float size) const { return Scale(mLineHeight, size); }

    /// Size of a UTF-8 text at `size`: the widest line by the tallest line sizes summed, lines broken at
    /// '\n'. With `richText` the tags of FontMarkup take no room and each run is measured at its own size
    /// and weight; neighbouring glyphs of one face and size are kerned, across colour tags too.
    Vector2 Measure(std::string_view text, float size, bool richText) const;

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

    std::string mName;
    /// FreeType reads the face from this buffer for as long as the face lives.
    std::string mBytes;
    FT_LibraryRec_* mLibrary = nullptr;
    FT_FaceRec_* mFace = nullptr;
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
