/*
 * Collects a frame's interface drawing into flat vertex and glyph arrays, with items that mark
 * ranges in them. Quads go through AddTriangles, which extends the last item where it can, while
 * each glyph run gets its own item. Both read the top of the clip stack and add nothing under an
 * empty clip.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cassert>

namespace engine {

void UiDrawList::PushClip(const UiClip& clip) {
    UiClip next = clip;
    if (!mClips.empty()) {
        const UiClip& outer = mClips.back();
        // An outer x range of 0 to 100 and a new one of 80 to 150 leave 80 to 100. Without overlap
        // max falls below min, which Empty reports as no area.
        next.min = {std::max(next.min.x, outer.min.x), std::max(next.min.y, outer.min.y)};
        next.max = {std::min(next.max.x, outer.max.x), std::min(next.max.y, outer.max.y)};
    }
    mClips.push_back(next);
}

void UiDrawList::PopClip() {
    assert(!mClips.empty() && "PopClip without PushClip");
    if (!mClips.empty()) {
        mClips.pop_back();
    }
}

std::optional<UiClip> UiDrawList::CurrentClip() const {
    if (mClips.empty()) {
        return std::nullopt;
    }
    return mClips.back();
}

void UiDrawList::AddTriangles(std::span<const UiVertex> vertices, std::shared_ptr<const RgbaImage> picture) {
    const std::optional<UiClip> clip = CurrentClip();
    if (vertices.size() < 3 || (clip && clip->Empty())) {
        return;
    }
    // Leftover vertices are dropped, so 7 become 6 and later triangles stay aligned in the shared
    // array.
    const size_t count = vertices.size() - vertices.size() % 3;
    // Only the last item may grow: its vertices end the array, and joining an earlier one would
    // change the drawing order.
    if (mItems.empty() || mItems.back().glyphs || mItems.back().picture != picture ||
        mItems.back().clip != clip) {
        mItems.push_back({std::move(picture), false, {}, mVertices.size(), 0, clip});
    }
    mVertices.insert(mVertices.end(), vertices.begin(),
                     vertices.begin() + static_cast<std::ptrdiff_t>(count));
    mItems.back().count += count;
}

void UiDrawList::AddQuad(const std::array<Vector2, 4>& corners, Vector2 uvMin, Vector2 uvMax,
                         const Color& color, std::shared_ptr<const RgbaImage> picture) {
    // uv v runs down the picture while corner y runs up the screen.
    const UiVertex bl{corners[0], {uvMin.x, uvMax.y}, color};
    const UiVertex tl{corners[1], {uvMin.x, uvMin.y}, color};
    const UiVertex tr{corners[2], {uvMax.x, uvMin.y}, color};
    const UiVertex br{corners[3], {uvMax.x, uvMax.y}, color};
    const UiVertex vertices[] = {bl, tl, tr, bl, tr, br};
    AddTriangles(vertices, std::move(picture));
}

void UiDrawList::AddGlyphs(const UiTransform& toScreen, std::span<const UiGlyph> glyphs) {
    const std::optional<UiClip> clip = CurrentClip();
    if (glyphs.empty() || (clip && clip->Empty())) {
        return;
    }
    // The start index is taken before the glyphs are appended.
    mItems.push_back({nullptr, true, toScreen, mGlyphs.size(), glyphs.size(), clip});
    mGlyphs.insert(mGlyphs.end(), glyphs.begin(), glyphs.end());
}

void UiDrawList::Clear() {
    mItems.clear();
    mVertices.clear();
    mGlyphs.clear();
    // Clips go too, so one left pushed does not restrict the next frame.
    mClips.clear();
}

} // namespace engine
