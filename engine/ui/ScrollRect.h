#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/UiEvent.h"

#include <optional>
#include <string>

namespace engine {

class UiFieldReader;

class RectTransform;

/// A view onto a content rectangle larger than itself that a drag moves. Movement is clamped: on an axis
/// where the content is larger than the viewport, the content always covers the viewport; on an axis
/// where it is not, or that is switched off, it does not move. The normalised position per axis is 0 with
/// the content's left (bottom) edge at the viewport's and 1 with its right (top) edge at the viewport's.
/// OnValueChanged reports every change of the normalised position: at once for drags and the setters,
/// and in the frame's layout phase for content moved or resized by other code.
class ScrollRect : public ComponentOf<ScrollRect, LayoutController>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    void OnEnable() override;
    void SettleLayout() override;

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    void SetContentPath(std::string path);
    /// The viewport; the scroll view's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    void SetViewportPath(std::string path);
    bool Horizontal() const { return mHorizontal; }
    void SetHorizontal(bool value) { mHorizontal = value; }
    bool Vertical() const { return mVertical; }
    void SetVertical(bool value) { mVertical = value; }

    /// (0, 0) when there is no content or on axes where it does not exceed the viewport.
    Vector2 NormalizedPosition() const;
    /// Moves the content to this position (each axis clamped to [0, 1]; axes that cannot scroll stay).
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    UiEvent<Vector2>& OnValueChanged() { return mOnValueChanged; }
    bool Dragging() const { return mDragging; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    friend class UiFieldReader; // scene-file fields, set before the component has an object
    void Clamp();
    void ReportIfChanged();

    ObjectRef<RectTransform> mContent;
    ObjectRef<RectTransform> mViewport;
    bool mHorizontal = true;
    bool mVertical = true;
    bool mDragging = false;
    Vector2 mPointerStart;
    Vector2 mContentStart;
    std::optional<Vector2> mReported;
    UiEvent<Vector2> mOnValueChanged;
};

} // namespace engine
