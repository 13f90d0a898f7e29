#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

/// One coverage picture (one byte a pixel, rows top to bottom) that holds the glyphs every text draws
/// with, each rendered once per face and raster size. Raster sizes are a short ladder (RasterSize), so a
/// text scaling in or out reuses a few renderings of its glyphs instead of rendering them at every size
/// it passes. Glyphs are packed on shelves; when the atlas is
/// full it doubles up to its largest size (glyphs keep their places), and past that it refuses new glyphs
/// until the owner resets it. Main thread only; the fonts must outlive their glyphs here.
class GlyphAtlas {
public:
    /// Side of a new atlas in pixels.
    static constexpr int kInitialSize = 256;
    /// The largest raster size; larger texts stretch their glyphs.
    static constexpr int kMaxRasterSize = 256;

    /// Where a glyph lies in the atlas, in pixels from its top left, and where its top-left corner sits
    /// relative to the pen on the baseline (pixels, y up). A glyph without ink is 0 x 0.
    struct Entry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
    };

    /// `maxSize` is the largest side it may grow to (at least kInitialSize).
    explicit GlyphAtlas(int maxSize);

    /// The raster size that draws a glyph `pixels` pixels large: the smallest rung of the ladder at or
    /// above it (up to kMaxRasterSize), so a glyph is at most scaled down, by a sixth at most.
    static int RasterSize(float pixels);

    /// Glyph `glyph` of `face`, rendered into the atlas on first use at `pixelSize`; nullopt only when it
    /// does not fit at the largest size. A glyph its face cannot render reads as one without ink.
    std::optional<Entry> Find(const Font& face, unsigned glyph, int pixelSize);
    /// Forgets every glyph and clears the picture, keeping its size.
    void Reset();

    /// Side of the square picture in pixels.
    int Size() const { return mSize; }
    const std::vector<std::uint8_t>& Pixels() const { return mPixels; }
    /// Glyph renderings held (glyph, face and size each).
    size_t Count() const { return mEntries.size(); }
    /// Counts changes of the picture, so a copy on the GPU knows when it is stale.
    std::uint64_t Version() const { return mVersion; }

private:
    struct Key {
        const Font* face;
        unsigned glyph;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    /// A free place for a w x h box, growing the picture when needed; nullopt when it is full.
    std::optional<Entry> Place(int width, int height);
    void Grow();

    int mMaxSize;
    int mSize = kInitialSize;
    std::vector<std::uint8_t> mPixels;
    std::uint64_t mVersion = 0;
    // The open shelf: glyphs go left to right along it; a glyph that does not fit opens one below.
    int mShelfX = 0;
    int mShelfY = 0;
    int mShelfHeight = 0;
    std::unordered_map<Key, Entry, KeyHash> mEntries;
};

} // namespace engine
