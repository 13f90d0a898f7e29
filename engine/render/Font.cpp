#include "engine/render/Font.h"

#include "engine/render/FontMarkup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <hb.h>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace engine {
namespace {

/// Room a line may overrun its width by before it breaks: a text sized to its own measured width must
/// not wrap through rounding.
constexpr float kWrapSlack = 0.01f;

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

/// Marks are drawn on the character before them, so they are shaped with it and never start a line.
bool IsMark(char32_t cp) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

/// One character of a line, with the face and size it is shaped in.
struct LineCharacter {
    char32_t codePoint;
    size_t run;
    const Font* face;
    float size;
};

/// True when a line may start at character `i`: after a space, or beside a wide character.
bool BreaksBefore(const std::vector<LineCharacter>& line, size_t i) {
    if (i == 0 || IsSpace(line[i].codePoint) || IsMark(line[i].codePoint)) {
        return false;
    }
    const char32_t before = line[i - 1].codePoint;
    return IsSpace(before) || FontMarkup::IsWide(line[i].codePoint) || FontMarkup::IsWide(before);
}

} // namespace

Font::Font(std::string name, std::string bytes) : mName(std::move(name)), mBytes(std::move(bytes)) {}

Font::~Font() {
    if (mShaper != nullptr) {
        hb_font_destroy(mShaper);
    }
    if (mFace != nullptr) {
        FT_Done_Face(mFace);
    }
    if (mLibrary != nullptr) {
        FT_Done_FreeType(mLibrary);
    }
}

std::unique_ptr<Font> Font::FromBytes(std::string name, std::string bytes, std::string& error) {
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
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = "not a scalable font";
        return nullptr;
    }
    font->mUnitsPerEm = static_cast<float>(face->units_per_EM);
    font->mAscender = face->ascender;
    font->mDescender = face->descender;
    font->mLineHeight = face->height;
    font->mHasKerning = FT_HAS_KERNING(face);
    hb_blob_t* blob = hb_blob_create(font->mBytes.data(), static_cast<unsigned>(font->mBytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* shaperFace = hb_face_create(blob, 0);
    font->mShaper = hb_font_create(shaperFace);
    hb_face_destroy(shaperFace);
    hb_blob_destroy(blob);
    hb_font_set_scale(font->mShaper, static_cast<int>(face->units_per_EM),
                      static_cast<int>(face->units_per_EM));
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

unsigned Font::GlyphIndex(char32_t codePoint) const {
    return GlyphOf(codePoint).index;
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

float Font::Shape(std::u32string_view text, size_t first, float size, float pen,
                  std::vector<ShapedGlyph>& out) const {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (size_t i = 0; i < text.size(); ++i) {
        hb_buffer_add(buffer, text[i], static_cast<unsigned>(first + i));
    }
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(mShaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph shaped;
        shaped.placed.face = this;
        shaped.placed.glyph = infos[i].codepoint;
        shaped.placed.size = size;
        shaped.placed.x = pen + Scale(positions[i].x_offset, size);
        shaped.placed.y = Scale(positions[i].y_offset, size);
        shaped.character = infos[i].cluster;
        shaped.pen = pen;
        shaped.advance = Scale(positions[i].x_advance, size);
        pen += shaped.advance;
        out.push_back(shaped);
    }
    hb_buffer_destroy(buffer);
    return pen;
}

Font::TextLayout Font::Layout(std::string_view text, float size, bool richText, float maxWidth) const {
    TextLayout layout;
    layout.runs = FontMarkup::Parse(text, size, richText);
    float widest = 0.0f;
    float height = 0.0f;
    const auto addLine = [&](size_t first, float width, float lineSize) {
        layout.lines.push_back({first, layout.glyphs.size() - first, width, lineSize});
        widest = std::max(widest, width);
        height += LineHeight(lineSize);
    };
    std::vector<LineCharacter> line;
    std::vector<ShapedGlyph> shaped;
    size_t run = 0;
    // Every line break starts a line, so a text has one line more than it has breaks.
    bool endedLine = true;
    while (endedLine) {
        endedLine = false;
        // One line as written: its characters up to the run that ends it, each in the face that draws it.
        line.clear();
        float lineSize = -1.0f; // the largest size on the line; none yet
        for (; run < layout.runs.size(); ++run) {
            const FontRun& styled = layout.runs[run];
            const float runSize = std::max(styled.size, 0.0f);
            lineSize = std::max(lineSize, runSize);
            // Italic runs are drawn slanted from the upright face, so they keep its shaping.
            const Font& runFace = styled.bold && mBold ? *mBold : *this;
            for (const char32_t codePoint : styled.text) {
                const Font* face = &FaceFor(runFace, codePoint);
                if (IsMark(codePoint) && !line.empty() && line.back().face->HasGlyph(codePoint)) {
                    face = line.back().face;
                }
                line.push_back({codePoint, run, face, runSize});
            }
            if (styled.endsLine) {
                ++run;
                endedLine = true;
                break;
            }
        }
        if (lineSize < 0.0f) {
            lineSize = size;
        }
        // Neighbours of one face and size are shaped together, so kerning runs on across colour tags.
        shaped.clear();
        float pen = 0.0f;
        for (size_t start = 0; start < line.size();) {
            size_t end = start + 1;
            while (end < line.size() && line[end].face == line[start].face &&
                   line[end].size == line[start].size) {
                ++end;
            }
            std::u32string segment;
            for (size_t i = start; i < end; ++i) {
                segment.push_back(line[i].codePoint);
            }
            pen = line[start].face->Shape(segment, start, line[start].size, pen, shaped);
            start = end;
        }
        // Broken greedily: a glyph that ends past the width moves its word, and what follows, down.
        size_t lineStart = 0; // in shaped
        std::optional<size_t> breakAt;
        const auto emit = [&](size_t end, bool wrapped) {
            const float left = lineStart < shaped.size() ? shaped[lineStart].pen : pen;
            float right = left;
            float glyphSize = -1.0f;
            const size_t first = layout.glyphs.size();
            for (size_t g = lineStart; g < end; ++g) {
                PlacedGlyph placed = shaped[g].placed;
                placed.x -= left;
                placed.run = line[shaped[g].character].run;
                layout.glyphs.push_back(placed);
                glyphSize = std::max(glyphSize, placed.size);
                if (!wrapped || !IsSpace(line[shaped[g].character].codePoint)) {
                    right = std::max(right, shaped[g].pen + shaped[g].advance);
                }
            }
            const bool whole = lineStart == 0 && !wrapped;
            addLine(first, (whole ? pen : right) - left, whole || glyphSize < 0.0f ? lineSize : glyphSize);
        };
        for (size_t g = 0; g < shaped.size(); ++g) {
            const size_t character = shaped[g].character;
            if (g > lineStart && shaped[g - 1].character != character && BreaksBefore(line, character)) {
                breakAt = g;
            }
            const float right = shaped[g].pen + shaped[g].advance - shaped[lineStart].pen;
            if (breakAt && right > maxWidth + kWrapSlack && !IsSpace(line[character].codePoint)) {
                emit(*breakAt, true);
                lineStart = *breakAt;
                breakAt.reset();
                // The new line is walked again from its start: it may need to break once more.
                g = lineStart;
            }
        }
        emit(shaped.size(), false);
    }
    layout.size = {widest, height};
    return layout;
}

std::optional<Font::GlyphBitmap> Font::Rasterize(char32_t codePoint, int pixelSize) const {
    return RasterizeGlyph(GlyphOf(codePoint).index, pixelSize);
}

std::optional<Font::GlyphBitmap> Font::RasterizeGlyph(unsigned glyphIndex, int pixelSize) const {
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return std::nullopt;
    }
    // Light hinting snaps only vertically, so the outline keeps the unhinted advances layout uses.
    if (FT_Load_Glyph(mFace, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = mFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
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
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width,
                  glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return glyph;
}

} // namespace engine
