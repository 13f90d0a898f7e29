#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace engine {

/// The objects from a rectangle up to the root, with their rectangles and sizes, gathered in one walk
/// so that every question about a rectangle costs one pass up the tree. Sizes depend only on the
/// rectangles' own fields, so they are computed top down from the root canvas (or the root).
struct RectChain {
    struct Level {
        const SceneObject* object;
        const RectTransform* rect; // nullptr for objects without a rectangle: a point at their origin
        Vector2 size;
    };
    std::vector<Level> levels; // [0] is the rectangle asked about
    int canvas = -1;           // index of the topmost canvas, -1 outside any canvas

    /// Deep enough for the interface trees in use, so that a chain allocates once.
    static constexpr size_t kTypicalDepth = 16;

    static bool HasCanvas(const SceneObject& object) {
        for (const auto& component : object.Components()) {
            if ((component->FamilyBits() & Canvas::kCanvasFamily) != 0) {
                return true;
            }
        }
        return false;
    }

    explicit RectChain(const RectTransform& start) {
        levels.reserve(kTypicalDepth);
        for (const SceneObject* o = &start.Object(); o != nullptr; o = o->Parent()) {
            levels.push_back({o, o->GetComponent<RectTransform>(), {}});
            if (HasCanvas(*o)) {
                canvas = static_cast<int>(levels.size()) - 1;
            }
        }
        const int top = canvas >= 0 ? canvas : static_cast<int>(levels.size()) - 1;
        for (int i = top; i >= 0; --i) {
            Level& level = levels[static_cast<size_t>(i)];
            if (level.rect == nullptr) {
                continue;
            }
            if (i == canvas) {
                level.size = Canvas::kReferenceResolution;
                continue;
            }
            const Vector2 parentSize = i < top ? levels[static_cast<size_t>(i) + 1].size : Vector2();
            level.size = Vector2::Scale(parentSize, level.rect->mAnchorMax - level.rect->mAnchorMin) +
                         level.rect->mSizeDelta;
        }
    }

    /// The local rectangle of level i (relative to its pivot).
    Rect LocalRectOf(size_t i) const {
        const Level& level = levels[i];
        const Vector2 pivot = level.rect != nullptr ? level.rect->mPivot : Vector2();
        return {-pivot.x * level.size.x, -pivot.y * level.size.y, level.size.x, level.size.y};
    }

    /// Syncs level i with its parent (a root canvas has nothing to sync: it is the screen).
    void SyncLevel(size_t i) const {
        const Level& level = levels[i];
        if (level.rect == nullptr || static_cast<int>(i) == canvas) {
            return;
        }
        const bool hasParentRect = i + 1 < levels.size() && levels[i + 1].rect != nullptr;
        level.rect->SyncWith(hasParentRect ? level.rect->AnchorReferenceIn(LocalRectOf(i + 1)) : Vector2());
    }

    /// Maps points of level 0's local space to the screen.
    template <size_t N> std::array<Vector2, N> ToScreen(std::array<Vector3, N> points) const {
        for (size_t i = 0; i < levels.size(); ++i) {
            if (static_cast<int>(i) == canvas) {
                // Canvas space has the canvas pivot at its origin; the screen has it at pivot x size.
                const Vector2 offset = -LocalRectOf(i).Min();
                std::array<Vector2, N> out;
                for (size_t k = 0; k < N; ++k) {
                    out[k] = Vector2(points[k].x, points[k].y) + offset;
                }
                return out;
            }
            SyncLevel(i);
            const Transform& t = levels[i].object->GetTransform();
            for (Vector3& p : points) {
                p = t.LocalPosition() + t.LocalRotation() * Vector3::Scale(t.LocalScale(), p);
            }
        }
        std::array<Vector2, N> out; // outside any canvas the root's space stands for the screen
        for (size_t k = 0; k < N; ++k) {
            out[k] = {points[k].x, points[k].y};
        }
        return out;
    }
};

namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

} // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        return *rt;
    }
    return *object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Sync();
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return mAnchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetAnchors(anchor, mAnchorMax);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetAnchors(mAnchorMin, anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    mAnchorMin = min;
    mAnchorMax = max;
    Sync();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Sync();
    mPivot = pivot;
    Sync();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Sync();
    mAnchoredPosition = position;
    Sync();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Sync();
    mSizeDelta = sizeDelta;
    Sync();
}

Canvas* RectTransform::RootCanvas() const {
    const RectChain chain(*this);
    return chain.canvas >= 0 ? chain.levels[static_cast<size_t>(chain.canvas)].object->GetComponent<Canvas>()
                             : nullptr;
}

Vector2 RectTransform::Size() const {
    return RectChain(*this).levels[0].size;
}

Rect RectTransform::LocalRect() const {
    return RectChain(*this).LocalRectOf(0);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const RectChain chain(*this);
    const Vector2 parentSize =
        chain.levels.size() > 1 && chain.canvas != 0 ? chain.levels[1].size : Vector2();
    Vector2 delta = mSizeDelta;
    if (axis == RectAxis::Horizontal) {
        delta.x = size - parentSize.x * (mAnchorMax.x - mAnchorMin.x);
    } else {
        delta.y = size - parentSize.y * (mAnchorMax.y - mAnchorMin.y);
    }
    SetSizeDelta(delta);
}

Vector2 RectTransform::AnchorReferenceIn(const Rect& parentRect) const {
    const Vector2 anchor = mAnchorMin + Vector2::Scale(mAnchorMax - mAnchorMin, mPivot);
    return parentRect.Min() + Vector2::Scale(parentRect.Size(), anchor);
}

void RectTransform::Sync() const {
    RectChain(*this).SyncLevel(0);
}

void RectTransform::SyncWith(Vector2 anchorReference) const {
    Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    if (mWrittenLocal && (local.x != mWrittenLocal->x || local.y != mWrittenLocal->y)) {
        mAnchoredPosition = Vector2(local.x, local.y) - anchorReference;
    }
    const Vector2 target = anchorReference + mAnchoredPosition;
    if (local.x != target.x || local.y != target.y) {
        transform.SetLocalPosition({target.x, target.y, local.z});
    }
    mWrittenLocal = target;
}

Vector2 RectTransform::LocalToScreen(Vector3 local) const {
    return RectChain(*this).ToScreen<1>({local})[0];
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
    const RectChain chain(*this);
    const Rect r = chain.LocalRectOf(0);
    return chain.ToScreen<4>({Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.YMax(), 0.0f),
                              Vector3(r.XMax(), r.YMax(), 0.0f), Vector3(r.XMax(), r.y, 0.0f)});
}

Rect RectTransform::WorldRect() const {
    const auto corners = WorldCorners();
    Vector2 min = corners[0];
    Vector2 max = corners[0];
    for (const Vector2& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return Rect::MinMax(min, max);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const auto c = WorldCorners();
    const Vector2 u = c[3] - c[0]; // along the bottom edge
    const Vector2 v = c[1] - c[0]; // along the left edge
    const float area = Cross(u, v);
    if (std::fabs(area) < 1e-6f) {
        return false;
    }
    // Coordinates of the point in the (u, v) frame; inside when both lie in [0, 1].
    const Vector2 d = screenPoint - c[0];
    const float s = Cross(d, v) / area;
    const float t = Cross(u, d) / area;
    return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

Vector2 RectTransform::ScreenDeltaToAnchored(Vector2 screenDelta) const {
    // The parent's screen pixels per unit along each axis, from how it maps unit steps.
    const SceneObject* parent = Object().Parent();
    const RectTransform* prt = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    if (prt == nullptr) {
        return screenDelta;
    }
    const auto steps = RectChain(*prt).ToScreen<3>({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
    const float sx = (steps[1] - steps[0]).Length();
    const float sy = (steps[2] - steps[0]).Length();
    return {sx > 1e-6f ? screenDelta.x / sx : 0.0f, sy > 1e-6f ? screenDelta.y / sy : 0.0f};
}

} // namespace engine
