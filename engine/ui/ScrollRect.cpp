/*
 * Moves a content rectangle relative to a viewport and raises an event when its normalised
 * position changes. Rectangles are compared in world space, and ScreenDeltaToAnchored turns each
 * correction into an anchored offset. OnBeginDrag records the start that OnDrag works from; OnDrag
 * then runs Clamp and ReportIfChanged, the same pair SettleLayout runs for moves made elsewhere.
 * mReported holds the position last reported, or a baseline taken on enabling or changing content.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kSlack = 1e-3f; // content within this of the viewport's size does not scroll

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& AxisRef(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The strict test keeps content size minus view size positive, so NormalizedPosition can divide by
// it.
bool Scrolls(const Rect& view, const Rect& content, int axis) {
    return Axis(content.Size(), axis) > Axis(view.Size(), axis) + kSlack;
}

} // namespace

// Drag state and mReported keep their defaults, so a copy is not mid-drag and takes its own
// baseline in OnEnable.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentOf(other), mContent(other.mContent), mViewport(other.mViewport),
      mHorizontal(other.mHorizontal), mVertical(other.mVertical), mOnValueChanged(other.mOnValueChanged) {}

void ScrollRect::OnEnable() {
    LayoutController::OnEnable();
    mDragging = false;
    // Taking the baseline here keeps enabling itself from counting as a change.
    mReported = NormalizedPosition();
}

void ScrollRect::SettleLayout() {
    Clamp();
    ReportIfChanged();
}

RectTransform* ScrollRect::Content() const {
    return mContent.Get(Object());
}

void ScrollRect::SetContent(RectTransform* content) {
    mContent.Set(content);
    mReported = NormalizedPosition();
}

void ScrollRect::SetContentPath(std::string path) {
    mContent.SetPath(std::move(path));
    mReported = NormalizedPosition();
}

RectTransform* ScrollRect::Viewport() const {
    RectTransform* viewport = mViewport.Get(Object());
    return viewport != nullptr ? viewport : &GetRectTransform();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    // mReported stays, so a position that differs under the new viewport is raised by the next
    // ReportIfChanged.
    mViewport.Set(viewport);
}

void ScrollRect::SetViewportPath(std::string path) {
    mViewport.SetPath(std::move(path));
}

Vector2 ScrollRect::NormalizedPosition() const {
    const RectTransform* content = Content();
    if (content == nullptr) {
        return {};
    }
    const Rect view = Viewport()->WorldRect();
    const Rect box = content->WorldRect();
    Vector2 n;
    for (int axis = 0; axis < 2; ++axis) {
        if (Scrolls(view, box, axis)) {
            // A view from 0 to 100 over content from -50 to 250 gives (0 + 50) / (300 - 100) =
            // 0.25.
            AxisRef(n, axis) = (Axis(view.Min(), axis) - Axis(box.Min(), axis)) /
                               (Axis(box.Size(), axis) - Axis(view.Size(), axis));
        }
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    const Rect view = Viewport()->WorldRect();
    const Rect box = content->WorldRect();
    Vector2 screenDelta;
    for (int axis = 0; axis < 2; ++axis) {
        if (Scrolls(view, box, axis)) {
            // The inverse of NormalizedPosition: 0.25 with a view from 0 to 100 and content 300
            // long puts the content's low edge at 0 - 0.25 * 200 = -50.
            const float target =
                Axis(view.Min(), axis) -
                Mathf::Clamp01(Axis(position, axis)) * (Axis(box.Size(), axis) - Axis(view.Size(), axis));
            AxisRef(screenDelta, axis) = target - Axis(box.Min(), axis);
        }
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + content->ScreenDeltaToAnchored(screenDelta));
    ReportIfChanged();
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({NormalizedPosition().x, value});
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    mDragging = true;
    mPointerStart = data.position;
    mContentStart = content->AnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* content = Content();
    if (!mDragging || content == nullptr) {
        return;
    }
    const Rect view = Viewport()->WorldRect();
    const Rect box = content->WorldRect();
    // Measured from the start of the drag, not from the last event, so movement cut off by Clamp
    // does not build up: a pointer that overshoots and returns meets the content where it first
    // held it.
    Vector2 delta = data.position - mPointerStart;
    if (!mHorizontal || !Scrolls(view, box, 0)) {
        delta.x = 0.0f;
    }
    if (!mVertical || !Scrolls(view, box, 1)) {
        delta.y = 0.0f;
    }
    content->SetAnchoredPosition(mContentStart + content->ScreenDeltaToAnchored(delta));
    Clamp();
    ReportIfChanged();
}

void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) {
    mDragging = false;
}

void ScrollRect::Clamp() {
    RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    const Rect view = Viewport()->WorldRect();
    const Rect box = content->WorldRect();
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        const bool enabled = axis == 0 ? mHorizontal : mVertical;
        if (!enabled || !Scrolls(view, box, axis)) {
            continue;
        }
        // Content larger than the view can leave a gap at one end only, so one branch is enough.
        // With a view from 0 to 100, content from 20 to 320 moves by -20 and content from -250 to
        // 50 moves by +50.
        if (Axis(box.Min(), axis) > Axis(view.Min(), axis)) {
            AxisRef(offset, axis) = Axis(view.Min(), axis) - Axis(box.Min(), axis);
        } else if (Axis(box.Max(), axis) < Axis(view.Max(), axis)) {
            AxisRef(offset, axis) = Axis(view.Max(), axis) - Axis(box.Max(), axis);
        }
    }
    if (offset.x != 0.0f || offset.y != 0.0f) {
        content->SetAnchoredPosition(content->AnchoredPosition() + content->ScreenDeltaToAnchored(offset));
    }
}

void ScrollRect::ReportIfChanged() {
    const Vector2 n = NormalizedPosition();
    // mReported is not updated here, so small drifts add up until they pass the tolerance and are
    // reported.
    if (mReported && std::fabs(mReported->x - n.x) < 1e-5f && std::fabs(mReported->y - n.y) < 1e-5f) {
        return;
    }
    // Stored before the event, so a listener that moves the content again is compared with the
    // value it was just given.
    mReported = n;
    mOnValueChanged.Invoke(n);
}

} // namespace engine
