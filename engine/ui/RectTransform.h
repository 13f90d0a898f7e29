#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

#include <array>
#include <optional>

namespace engine {

class UiFieldReader;

class Canvas;

enum class RectAxis { Horizontal, Vertical };

/// The rectangle of a UI object inside its parent's rectangle. Anchors are fractions of the parent's
/// rectangle (equal anchors pin a point, different ones stretch); the pivot is a fraction of this
/// rectangle; the anchored position places the pivot relative to the anchors' reference point; the size
/// delta is what the rectangle adds to the anchored span. Units are reference pixels at scale 1.
///
/// The object's Transform stays in step: its local x, y is the pivot's position relative to the parent's
/// pivot, so scale and rotation apply, and code that moves the Transform (tweens, a marquee) moves the
/// rectangle; the next read of the rectangle takes such a move into the anchored position.
class RectTransform : public ComponentOf<RectTransform> {
public:
    /// The RectTransform of `object`, added (100 x 100 at the parent's centre) when it has none.
    static RectTransform& Of(SceneObject& object);

    void Awake() override;

    Vector2 AnchorMin() const { return mAnchorMin; }
    Vector2 AnchorMax() const { return mAnchorMax; }
    Vector2 Pivot() const { return mPivot; }
    /// The pivot relative to the anchors' reference point, in the parent's units.
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return mSizeDelta; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    /// Changing the pivot keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 sizeDelta);

    /// Width and height in own units: the parent's size times the anchor span plus the size delta (the
    /// reference resolution for a root canvas).
    Vector2 Size() const;
    /// The rectangle in own local space, relative to the pivot.
    Rect LocalRect() const;
    /// Sets the width or height, keeping the anchors (adjusts the size delta).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// Maps a point of this object's local space (relative to the pivot) to screen space (reference
    /// pixels), through every Transform up to the root canvas.
    Vector2 LocalToScreen(Vector3 local) const;
    /// The four corners in screen space: bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> WorldCorners() const;
    /// The screen-space bounds of the corners.
    Rect WorldRect() const;
    /// True when the screen point lies inside the rectangle as transformed (scaled, rotated); false for a
    /// rectangle scaled or sized to nothing.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// The change of anchored position that moves the rectangle by `screenDelta` on screen (zero on an
    /// axis its parents scale to nothing).
    Vector2 ScreenDeltaToAnchored(Vector2 screenDelta) const;

    /// The topmost canvas above or on this object, or nullptr outside any canvas.
    Canvas* RootCanvas() const;

private:
    friend class UiFieldReader; // scene-file fields, set before the component has an object
    friend struct RectChain;

    /// Brings the Transform's local position and the anchored position into step (see the class note).
    void Sync() const;
    /// Sync, given the reference point of the anchors in the parent's local space.
    void SyncWith(Vector2 anchorReference) const;
    /// The anchors' reference point inside a parent rectangle given in the parent's local space.
    Vector2 AnchorReferenceIn(const Rect& parentRect) const;

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mSizeDelta{100.0f, 100.0f};
    mutable Vector2 mAnchoredPosition;
    // The local x, y this component last wrote to the Transform; a different value there means code
    // moved the Transform. Empty until the first sync, so that loaded anchored positions win.
    mutable std::optional<Vector2> mWrittenLocal;
};

} // namespace engine
