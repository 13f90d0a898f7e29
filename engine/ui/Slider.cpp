/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle rectangle.
 * Pointer input becomes a fraction along the slider, then a value; this path and the value, range
 * and rounding setters end in Set, which clamps, redraws and then notifies. Changes of direction
 * or of the two rectangles only redraw, through UpdateVisuals.
 */
#include "engine/ui/Slider.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

bool IsReversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}

bool IsVertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}

} // namespace

Slider::Slider(const Slider& other)
    : ComponentOf(other), mMinValue(other.mMinValue), mMaxValue(other.mMaxValue), mValue(other.mValue),
      mWholeNumbers(other.mWholeNumbers), mDirection(other.mDirection), mFillRect(other.mFillRect),
      mHandleRect(other.mHandleRect), mOnValueChanged(other.mOnValueChanged) {}

// Scene-file fields are set before the component has an object, so the fill and handle are brought
// in line with them here.
void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::SetRange(float minValue, float maxValue) {
    if (maxValue < minValue) {
        std::swap(minValue, maxValue);
    }
    mMinValue = minValue;
    mMaxValue = maxValue;
    // Narrowing 0 to 10 down to 0 to 5 with a value of 8 sets it to 5 and raises the event.
    Set(mValue, true);
}

void Slider::SetWholeNumbers(bool value) {
    mWholeNumbers = value;
    Set(mValue, true);
}

void Slider::SetDirection(Direction direction) {
    mDirection = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    const float span = mMaxValue - mMinValue;
    // An empty range would divide by zero, so it counts as being at the minimum.
    return span <= 0.0f ? 0.0f : (mValue - mMinValue) / span;
}

void Slider::SetNormalizedValue(float fraction) {
    Set(mMinValue + (mMaxValue - mMinValue) * Mathf::Clamp01(fraction), true);
}

RectTransform* Slider::FillRect() const {
    return mFillRect.Get(Object());
}

void Slider::SetFillRect(RectTransform* rect) {
    mFillRect.Set(rect);
    UpdateVisuals();
}

void Slider::SetFillRectPath(std::string path) {
    mFillRect.SetPath(std::move(path));
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const {
    return mHandleRect.Get(Object());
}

void Slider::SetHandleRect(RectTransform* rect) {
    mHandleRect.Set(rect);
    UpdateVisuals();
}

void Slider::SetHandleRectPath(std::string path) {
    mHandleRect.SetPath(std::move(path));
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data.position);
}

float Slider::Clamped(float value) const {
    float v = Mathf::Clamp(value, mMinValue, mMaxValue);
    if (mWholeNumbers) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Clamped(value);
    const bool changed = v != mValue;
    mValue = v;
    // Runs even when the value is unchanged, because a new range moves the fraction shown, and
    // before the event, so listeners find the fill and handle up to date.
    UpdateVisuals();
    if (changed && notify) {
        mOnValueChanged.Invoke(v);
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // Checked on every press and drag event, so a control disabled in mid-drag stops following the
    // pointer.
    if (!IsInteractable()) {
        return;
    }
    // Project the pointer on the slider's axis as drawn, so scaled and rotated sliders work too.
    const auto corners = GetRectTransform().WorldCorners();
    // Corner 0 is the origin; corner 1 lies along the vertical axis from it and corner 3 along the
    // horizontal one.
    const Vector2 axis = IsVertical(mDirection) ? corners[1] - corners[0] : corners[3] - corners[0];
    const float lengthSquared = axis.x * axis.x + axis.y * axis.y;
    // A slider collapsed to almost no length has no usable direction, and dividing by its squared
    // length would blow up.
    if (lengthSquared < 1e-6f) {
        return;
    }
    const Vector2 d = screenPoint - corners[0];
    // For an axis of (200, 0) and a pointer offset of (50, 10), t is 10000 / 40000 = 0.25; the
    // sideways 10 has no effect. A reversed slider turns that into 0.75.
    float t = Mathf::Clamp01((d.x * axis.x + d.y * axis.y) / lengthSquared);
    if (IsReversed(mDirection)) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = IsVertical(mDirection) ? 1 : 0;
    const auto set = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    // Only the anchors along the slider's axis change; those across it are written back as read.
    // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (RectTransform* fill = FillRect()) {
        Vector2 min = fill->AnchorMin();
        Vector2 max = fill->AnchorMax();
        set(min, IsReversed(mDirection) ? 1.0f - n : 0.0f);
        set(max, IsReversed(mDirection) ? 1.0f : n);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = HandleRect()) {
        Vector2 min = handle->AnchorMin();
        Vector2 max = handle->AnchorMax();
        // The minimum and maximum anchors coincide here, so the handle moves with the value
        // without being stretched along the axis.
        const float at = IsReversed(mDirection) ? 1.0f - n : n;
        set(min, at);
        set(max, at);
        handle->SetAnchors(min, max);
    }
}

} // namespace engine
