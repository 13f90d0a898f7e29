#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RgbaImage.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Font;

/// An affine map from a widget's local space to the screen (reference pixels, origin bottom left, y up).
struct UiTransform {
    Vector2 origin;
    Vector2 axisX{1.0f, 0.0f};
    Vector2 axisY{0.0f, 1.0f};

    /// The screen point of a local point.
    Vector2 Apply(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    constexpr bool operator==(const UiTransform&) const = default;
};

/// An axis-aligned screen rectangle in reference pixels.
struct UiClip {
    Vector2 min;
    Vector2 max;

    constexpr bool operator==(const UiClip&) const = default;
    /// True when it covers no area.
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

/// A corner of a triangle: its screen point, where it samples its picture (v = 0 is the picture's top
/// row) and its colour (straight alpha, group alpha applied).
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// One glyph of a text, placed in the text's local space: its origin (on the baseline, or raised for a
/// mark).
struct UiGlyph {
    const Font* face = nullptr;
    /// The glyph's index in its face.
    unsigned glyph = 0;
    /// Font size in local units (reference pixels before the widget's scale).
    float size = 0.0f;
    Vector2 origin;
    Color color;
    bool italic = false;
};

/// What the interface draws this frame, in drawing order: triangles with a picture (or none for plain
/// colour) and glyph runs that the renderer draws from its glyph atlas, each under the clip rectangle
/// current when it was added. Neighbouring triangles of one picture and clip share an item, so the
/// renderer needs few draw calls. Triangles added while shapes are pushed are cut to them here, on the
/// CPU, so the renderer sees only what shows. Fonts and pictures must outlive the list (one frame).
class UiDrawList {
public:
    struct Item {
        /// Triangles: their picture, nullptr for plain colour.
        std::shared_ptr<const RgbaImage> picture;
        /// True when first and count index Glyphs(), else Vertices() (three a triangle).
        bool glyphs = false;
        /// Glyphs: the local space of their text on the screen.
        UiTransform transform;
        size_t first = 0;
        size_t count = 0;
        /// The screen rectangle outside which nothing of the item shows; none: the whole frame.
        std::optional<UiClip> clip;
    };

    /// Restricts what is added next to `clip` within the current clip (a scroll view's viewport).
    void PushClip(const UiClip& clip);
    /// Goes back to the clip before the last PushClip.
    void PopClip();
    /// Cuts the triangles added next to the inside of `outline`, a convex polygon of screen points in
    /// either winding, within the shapes pushed before (a round mask). Glyph runs are not cut by shapes.
    void PushShape(std::span<const Vector2> outline);
    /// Goes back to the shapes before the last PushShape.
    void PopShape();

    /// Appends triangles (three vertices each) with a picture, nullptr for plain colour.
    void AddTriangles(std::span<const UiVertex> vertices, std::shared_ptr<const RgbaImage> picture);
    /// Appends a quad: corners bottom left, top left, top right, bottom right, with the picture's part
    /// `uvMin`..`uvMax` (v down) stretched over it.
    void AddQuad(const std::array<Vector2, 4>& corners, Vector2 uvMin, Vector2 uvMax, const Color& color,
                 std::shared_ptr<const RgbaImage> picture);
    /// Appends a text's glyphs, placed in its local space, which `toScreen` maps onto the screen.
    void AddGlyphs(const UiTransform& toScreen, std::span<const UiGlyph> glyphs);

    const std::vector<Item>& Items() const { return mItems; }
    const std::vector<UiVertex>& Vertices() const { return mVertices; }
    const std::vector<UiGlyph>& Glyphs() const { return mGlyphs; }
    /// Empties the list for the next frame.
    void Clear();

private:
    std::optional<UiClip> CurrentClip() const;

    std::vector<Item> mItems;
    std::vector<UiVertex> mVertices;
    std::vector<UiGlyph> mGlyphs;
    /// Each entry is already the intersection with the ones below it.
    std::vector<UiClip> mClips;
    /// Counter-clockwise convex outlines; a triangle is cut by every one of them.
    std::vector<std::vector<Vector2>> mShapes;
};

} // namespace engine
