/*
 * Reads a face with FreeType, lays out text in its unscaled design metrics and renders single
 * glyphs to coverage. Layout takes styled runs from FontMarkup::Parse, chooses a face for each
 * code point and moves a pen along the line by kerning and advance; Measure runs the same layout
 * and keeps only its size. Const calls still change state: GlyphOf fills the cache and Rasterize
 * sets the pixel size and glyph slot of the FreeType face.
 */
#include "engine/render/Font.h"

#include "engine/render/FontMarkup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstddef>

namespace engine {

Font::Font(std::string name, std::string bytes) : mName(std::move(name)), mBytes(std::move(bytes)) {}

// The face goes before the library it was made from, and mBytes, being a member, outlives both.
// The null checks let FromBytes drop a font that was only partly set up.
Font::~Font() {
    if (mFace != nullptr) {
        FT_Done_Face(mFace);
    }
    if (mLibrary != nullptr) {
        FT_Done_FreeType(mLibrary);
    }
}

std::unique_ptr<Font> Font::FromBytes(std::string name, std::string bytes, std::string& error) {
    // The constructor is private, so std::make_unique could not call it. From here on an early
    // return releases whatever has been opened through the destructor.
    std::unique_ptr<Font> font(new Font(std::move(name), std::move(bytes)));
    // Each font keeps its own library: FreeType objects of one library must not be used from two threads,
    // and a font may later be handed to the window's renderer.
    if (FT_Init_FreeType(&font->mLibrary) != 0) {
        font->mLibrary = nullptr;
        error = "FreeType could not start";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const FT_Byte*>(font->mBytes.data());
    if (FT_New_Memory_Face(font->mLibrary, data, static_cast<FT_Long>(font->mBytes.size()), 0,
                           &font->mFace) != 0) {
        font->mFace = nullptr;
        error = "not a font file FreeType can read";
        return nullptr;
    }
    const FT_Face face = font->mFace;
    // Scale divides by the units per em, so a face reporting 0 is turned away here.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = "not a scalable font";
        return nullptr;
    }
    font->mUnitsPerEm = static_cast<float>(face->units_per_EM);
    font->mAscender = face->ascender;
    font->mDescender = face->descender;
    font->mLineHeight = face->height;
    font->mHasKerning = FT_HAS_KERNING(face);
    return font;
}

const Font::Glyph& Font::GlyphOf(char32_t codePoint) const {
    if (auto it = mGlyphs.find(codePoint); it != mGlyphs.end()) {
        return it->second;
    }
    Glyph glyph;
    glyph.index = FT_Get_Char_Index(mFace, codePoint);
    // If FreeType cannot tell the advance it stays 0, and that result is cached like any other.
    FT_Fixed advance = 0;
    // Glyph 0 is the font's missing glyph: a code point it lacks takes that glyph's room.
    if (FT_Get_Advance(mFace, glyph.index, FT_LOAD_NO_SCALE, &advance) == 0) {
        glyph.advance = advance;
    }
    // References to the elements of an unordered_map survive its growth, so glyphs returned
    // earlier stay valid.
    return mGlyphs.emplace(codePoint, glyph).first->second;
}

bool Font::HasGlyph(char32_t codePoint) const {
    return GlyphOf(codePoint).index != 0;
}

float Font::Advance(char32_t codePoint, float size) const {
    // With 2048 units per em, an advance of 1024 at size 20 comes to 10 reference pixels.
    return Scale(GlyphOf(codePoint).advance, size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!mHasKerning) {
        return 0.0f;
    }
    FT_Vector kerning{0, 0};
    // Unscaled kerning comes in font units like the advances, so the same Scale applies and the
    // pixel size set by Rasterize has no effect on it.
    if (FT_Get_Kerning(mFace, GlyphOf(left).index, GlyphOf(right).index, FT_KERNING_UNSCALED, &kerning) !=
        0) {
        return 0.0f;
    }
    return Scale(kerning.x, size);
}

const Font& Font::FaceFor(const Font& face, char32_t codePoint) const {
    if (face.HasGlyph(codePoint)) {
        return face;
    }
    // When a bold face lacks the glyph, the regular face is tried before the fallbacks. Fallbacks
    // are asked only for their own glyphs, not for those of their fallbacks.
    if (&face != this && HasGlyph(codePoint)) {
        return *this;
    }
    for (const auto& fallback : mFallbacks) {
        if (fallback->HasGlyph(codePoint)) {
            return *fallback;
        }
    }
    // No face has the glyph, so the run's own face shows its missing glyph.
    return face;
}

Vector2 Font::Measure(std::string_view text, float size, bool richText) const {
    return Layout(text, size, richText).size;
}

Font::TextLayout Font::Layout(std::string_view text, float size, bool richText) const {
    TextLayout layout;
    layout.runs = FontMarkup::Parse(text, size, richText);
    float widest = 0.0f;
    float height = 0.0f;
    float line = 0.0f;
    float lineSize = -1.0f; // the largest size on the line so far; none yet
    size_t lineStart = 0;
    // Kerning runs on across tags that change neither face nor size (a colour tag inside a word).
    const Font* previousFace = nullptr;
    float previousSize = 0.0f;
    char32_t previous = 0;
    const auto endLine = [&] {
        // A line without runs, as in an empty text or after a final line break, is as tall as the
        // base size.
        const float shownSize = lineSize < 0.0f ? size : lineSize;
        layout.lines.push_back({lineStart, layout.glyphs.size() - lineStart, line, shownSize});
        widest = std::max(widest, line);
        height += LineHeight(shownSize);
        line = 0.0f;
        lineSize = -1.0f;
        lineStart = layout.glyphs.size();
        // This keeps the first glyph of the next line from being kerned against the last one of
        // this line.
        previousFace = nullptr;
    };
    for (size_t r = 0; r < layout.runs.size(); ++r) {
        const FontRun& run = layout.runs[r];
        const float runSize = std::max(run.size, 0.0f);
        // This comes before the glyphs so that a run with no text that ends a line still gives the
        // blank line its height.
        lineSize = std::max(lineSize, runSize);
        // Italic runs are drawn slanted from the upright face, so they keep its advances.
        const Font& runFace = run.bold && mBold ? *mBold : *this;
        for (const char32_t codePoint : run.text) {
            const Font& face = FaceFor(runFace, codePoint);
            if (previousFace == &face && previousSize == runSize) {
                line += face.Kerning(previous, codePoint, runSize);
            }
            // The pen position is stored after kerning and before the advance, so the glyph itself
            // is drawn already pulled towards its neighbour.
            layout.glyphs.push_back({&face, codePoint, runSize, line, r});
            line += face.Advance(codePoint, runSize);
            previousFace = &face;
            previousSize = runSize;
            previous = codePoint;
        }
        if (run.endsLine) {
            endLine();
        }
    }
    // Parse marks only explicit breaks, so the last line is closed here and a layout has at least
    // one line.
    endLine();
    layout.size = {widest, height};
    return layout;
}

std::optional<Font::GlyphBitmap> Font::Rasterize(char32_t codePoint, int pixelSize) const {
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return std::nullopt;
    }
    // Light hinting snaps only vertically, so the outline keeps the unhinted advances layout uses.
    if (FT_Load_Glyph(mFace, GlyphOf(codePoint).index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = mFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Coverage needs one byte a pixel, which other pixel modes do not give. A bitmap without
    // pixels passes in any mode and becomes an empty glyph.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
        return std::nullopt;
    }
    GlyphBitmap glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int row = 0; row < glyph.height; ++row) {
        // The pitch is the byte distance between rows and can exceed the width, so rows are copied
        // one by one. With width 5 and pitch 8, row 2 is read from byte 16 and written at 10.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width,
                  glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return glyph;
}

} // namespace engine
