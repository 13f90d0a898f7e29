#include "engine/render/GlyphAtlas.h"

#include "engine/render/Font.h"

#include <algorithm>
#include <functional>

namespace engine {
namespace {

/// Empty pixels kept around each glyph, so linear filtering never reads a neighbour.
constexpr int kPadding = 1;

} // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const Font*>()(key.face);
    h = h * 31 + std::hash<unsigned>()(key.glyph);
    return h * 31 + std::hash<int>()(key.pixelSize);
}

GlyphAtlas::GlyphAtlas(int maxSize)
    : mMaxSize(std::max(maxSize, kInitialSize)),
      mPixels(static_cast<size_t>(kInitialSize) * kInitialSize, 0) {}

int GlyphAtlas::RasterSize(float pixels) {
    // Rungs a fifth apart from 6 pixels up (6, 8, 10, 12, 15, 18, 22, ...): close enough that a glyph
    // drawn a little under its raster size keeps its stems, few enough that a popup growing from nothing
    // renders its glyphs twenty times at most.
    if (!(pixels > 0.0f)) {
        return 0;
    }
    int rung = 6;
    while (static_cast<float>(rung) < pixels && rung < kMaxRasterSize) {
        rung = std::min(kMaxRasterSize, std::max(rung + 1, (rung * 6 + 4) / 5));
    }
    return rung;
}

std::optional<GlyphAtlas::Entry> GlyphAtlas::Find(const Font& face, unsigned glyph, int pixelSize) {
    const Key key{&face, glyph, pixelSize};
    if (auto it = mEntries.find(key); it != mEntries.end()) {
        return it->second;
    }
    const std::optional<Font::GlyphBitmap> bitmap = face.RasterizeGlyph(glyph, pixelSize);
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0) {
        // Remembered, so that a glyph FreeType refuses is asked once, not every frame.
        const Entry empty = bitmap ? Entry{0, 0, 0, 0, bitmap->left, bitmap->top} : Entry{};
        return mEntries.emplace(key, empty).first->second;
    }
    std::optional<Entry> entry = Place(bitmap->width, bitmap->height);
    if (!entry) {
        return std::nullopt; // not remembered: after a reset it may fit
    }
    entry->left = bitmap->left;
    entry->top = bitmap->top;
    for (int row = 0; row < bitmap->height; ++row) {
        const auto source = bitmap->coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap->width;
        std::copy(source, source + bitmap->width,
                  mPixels.begin() + static_cast<std::ptrdiff_t>(entry->y + row) * mSize + entry->x);
    }
    ++mVersion;
    return mEntries.emplace(key, *entry).first->second;
}

std::optional<GlyphAtlas::Entry> GlyphAtlas::Place(int width, int height) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    while (true) {
        // With the shelf filled to x = 240 of 256, a glyph 20 wide needs 21 with padding and opens
        // the next shelf.
        if (mShelfX + w > mSize) {
            mShelfX = 0;
            mShelfY += mShelfHeight;
            mShelfHeight = 0;
        }
        if (mShelfX + w <= mSize && mShelfY + h <= mSize) {
            Entry entry{mShelfX, mShelfY, width, height, 0, 0};
            mShelfX += w;
            mShelfHeight = std::max(mShelfHeight, h);
            return entry;
        }
        if (mSize >= mMaxSize) {
            return std::nullopt;
        }
        Grow();
    }
}

void GlyphAtlas::Grow() {
    const int size = std::min(mSize * 2, mMaxSize);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size, 0);
    // Rows are copied singly because the stride changes: going from 256 to 512, pixel (10, 5)
    // moves from index 1290 to 2570.
    for (int row = 0; row < mSize; ++row) {
        const auto source = mPixels.begin() + static_cast<std::ptrdiff_t>(row) * mSize;
        std::copy(source, source + mSize, pixels.begin() + static_cast<std::ptrdiff_t>(row) * size);
    }
    // The open shelf keeps its row; glyphs placed on it stay where they are.
    mPixels = std::move(pixels);
    mSize = size;
    ++mVersion;
}

// Entries returned before this call no longer match the picture, so glyphs must be looked up
// again.
void GlyphAtlas::Reset() {
    std::fill(mPixels.begin(), mPixels.end(), std::uint8_t{0});
    mEntries.clear();
    mShelfX = 0;
    mShelfY = 0;
    mShelfHeight = 0;
    ++mVersion;
}

} // namespace engine
