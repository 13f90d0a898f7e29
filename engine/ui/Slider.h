#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class UiFieldReader;

class RectTransform;

/// A value between a minimum and a maximum, set by pressing or dragging along the slider's rectangle.
/// The fill rectangle's anchors span from the start to the value and the handle's anchors sit at the
/// value, so both follow it.
class Slider : public ComponentOf<Slider, Selectable>, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other);

    void OnEnable() override;

    float MinValue() const { return mMinValue; }
    float MaxValue() const { return mMaxValue; }
    /// Sets both ends (swapped when given the wrong way round); the value is clamped again, with notice.
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return mWholeNumbers; }
    /// Rounds the value to whole numbers from now on (with notice when that changes it).
    void SetWholeNumbers(bool value);
    Direction GetDirection() const { return mDirection; }
    void SetDirection(Direction direction);

    float Value() const { return mValue; }
    /// Clamps (and rounds with whole numbers) the value; raises OnValueChanged when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 at the minimum.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    UiEvent<float>& OnValueChanged() { return mOnValueChanged; }

    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    void SetFillRectPath(std::string path);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);
    void SetHandleRectPath(std::string path);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool UsesDragThreshold() const override { return false; }

private:
    friend class UiFieldReader; // scene-file fields, set before the component has an object
    void Set(float value, bool notify);
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();
    float Clamped(float value) const;

    float mMinValue = 0.0f;
    float mMaxValue = 1.0f;
    float mValue = 0.0f;
    bool mWholeNumbers = false;
    Direction mDirection = Direction::LeftToRight;
    ObjectRef<RectTransform> mFillRect;
    ObjectRef<RectTransform> mHandleRect;
    UiEvent<float> mOnValueChanged;
};

} // namespace engine
