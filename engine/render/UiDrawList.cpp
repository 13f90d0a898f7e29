/*
 * Gathers interface triangles and glyphs into items in the order they are added, each item naming
 * a run in a shared vertex or glyph array by its start and count. The two kinds of clipping work
 * differently: the current clip rectangle is stored with the item, while pushed shapes cut
 * triangles as they are added. Both are stacks, so they affect only what is added between a push
 * and its pop.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

/// Twice the signed area of a triangle: positive when a, b, c turn counter-clockwise.
float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

UiVertex Between(const UiVertex& a, const UiVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            Color::Lerp(a.color, b.color, t)};
}

/// Cuts a convex polygon to the inside of a counter-clockwise convex outline (Sutherland-Hodgman); the
/// new corners take their picture place and colour from the edges they cut.
std::vector<UiVertex> CutPolygon(std::vector<UiVertex> polygon, const std::vector<Vector2>& outline) {
    // Without edges the loop below would return the polygon whole, while an empty outline must
    // leave nothing.
    if (outline.empty()) {
        return {};
    }
    std::vector<UiVertex> kept;
    // Each edge cuts what the earlier edges left, and the loop ends early once nothing remains.
    for (size_t e = 0; e < outline.size() && !polygon.empty(); ++e) {
        const Vector2 from = outline[e];
        const Vector2 to = outline[(e + 1) % outline.size()];
        kept.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const UiVertex& a = polygon[i];
            const UiVertex& b = polygon[(i + 1) % polygon.size()];
            const float da = Cross(from, to, a.position);
            const float db = Cross(from, to, b.position);
            // A corner exactly on the edge counts as inside.
            if (da >= 0.0f) {
                kept.push_back(a);
            }
            // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1 the new
            // corner lies 0.75 of the way from a to b.
            if ((da >= 0.0f) != (db >= 0.0f)) {
                kept.push_back(Between(a, b, da / (da - db)));
            }
        }
        polygon.swap(kept);
    }
    return polygon;
}

} // namespace

void UiDrawList::PushClip(const UiClip& clip) {
    UiClip next = clip;
    // Narrowed to the enclosing clip, so the top of the stack alone describes the whole nesting.
    if (!mClips.empty()) {
        const UiClip& outer = mClips.back();
        next.min = {std::max(next.min.x, outer.min.x), std::max(next.min.y, outer.min.y)};
        next.max = {std::min(next.max.x, outer.max.x), std::min(next.max.y, outer.max.y)};
    }
    mClips.push_back(next);
}

void UiDrawList::PopClip() {
    // The assert disappears in release builds; the test then keeps pop_back off an empty vector,
    // which would be undefined.
    assert(!mClips.empty() && "PopClip without PushClip");
    if (!mClips.empty()) {
        mClips.pop_back();
    }
}

void UiDrawList::PushShape(std::span<const Vector2> outline) {
    std::vector<Vector2> shape(outline.begin(), outline.end());
    // Sums to twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2, and the
    // reverse order gives -2.
    float area = 0.0f;
    for (size_t i = 0; i < shape.size(); ++i) {
        const Vector2 a = shape[i];
        const Vector2 b = shape[(i + 1) % shape.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // CutPolygon keeps the left side of each edge, so a clockwise outline has to be turned round
    // first.
    if (area < 0.0f) {
        std::reverse(shape.begin(), shape.end());
    }
    // Fewer than three corners, or none apart, enclose nothing: an empty outline, which cuts everything.
    if (shape.size() < 3 || area == 0.0f) {
        shape.clear();
    }
    // An empty outline is pushed as well, so that every PushShape has its PopShape.
    mShapes.push_back(std::move(shape));
}

void UiDrawList::PopShape() {
    assert(!mShapes.empty() && "PopShape without PushShape");
    if (!mShapes.empty()) {
        mShapes.pop_back();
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
    // Leftover vertices that make no full triangle are dropped: 8 become 6.
    size_t count = vertices.size() - vertices.size() % 3;
    std::vector<UiVertex> cut;
    if (!mShapes.empty()) {
        for (size_t i = 0; i < count; i += 3) {
            std::vector<UiVertex> polygon(vertices.begin() + static_cast<std::ptrdiff_t>(i),
                                          vertices.begin() + static_cast<std::ptrdiff_t>(i + 3));
            // Passing through every shape in turn leaves only the part inside all of them.
            for (const std::vector<Vector2>& shape : mShapes) {
                polygon = CutPolygon(std::move(polygon), shape);
            }
            // The cut piece is convex, so a fan from its first corner covers it: 5 corners give 3
            // triangles, fewer than 3 give none.
            for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                cut.insert(cut.end(), {polygon[0], polygon[k], polygon[k + 1]});
            }
        }
        if (cut.empty()) {
            return;
        }
        // The span now views the local vector, which is declared outside this block so that it
        // lives until the copy below.
        vertices = cut;
        count = cut.size();
    }
    // Triangles join the last item only if it has the same picture and clip. Earlier items are not
    // searched, since joining one would change the drawing order.
    if (mItems.empty() || mItems.back().glyphs || mItems.back().picture != picture ||
        mItems.back().clip != clip) {
        // The start is taken before the vertices are appended; the count begins at 0 and grows
        // below, as it does for a joined item.
        mItems.push_back({std::move(picture), false, {}, mVertices.size(), 0, clip});
    }
    mVertices.insert(mVertices.end(), vertices.begin(),
                     vertices.begin() + static_cast<std::ptrdiff_t>(count));
    mItems.back().count += count;
}

// Corners come as bottom left, top left, top right, bottom right; the two triangles share the
// diagonal from bottom left to top right.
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
    // Each call makes its own item because the transform is stored per item; the start index must
    // be read before the glyphs are appended.
    mItems.push_back({nullptr, true, toScreen, mGlyphs.size(), glyphs.size(), clip});
    mGlyphs.insert(mGlyphs.end(), glyphs.begin(), glyphs.end());
}

// Also drops clips and shapes still pushed, so a push made before this must not be popped after
// it.
void UiDrawList::Clear() {
    mItems.clear();
    mVertices.clear();
    mGlyphs.clear();
    mClips.clear();
    mShapes.clear();
}

} // namespace engine
