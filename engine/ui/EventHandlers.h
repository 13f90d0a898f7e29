#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class SceneObject;

/// What a pointer handler is told about the press it takes part in. Positions are in reference pixels
/// (origin bottom left, y up); the objects are valid for the duration of the call.
struct PointerEventData {
    /// Pointer position of this event.
    Vector2 position;
    /// Movement since the previous event of the same press.
    Vector2 delta;
    /// Where the press began.
    Vector2 pressPosition;
    /// The topmost object that catches taps under the pointer now, or nullptr.
    SceneObject* currentObject = nullptr;
    /// The object that took the press (receives up and click), or nullptr.
    SceneObject* pressObject = nullptr;
    /// The object that takes the drags of this press, or nullptr.
    SceneObject* dragObject = nullptr;
    /// True once the press has turned into a drag.
    bool dragging = false;
};

// Components implement the handlers for the pointer events they want. The event system delivers each
// event to the nearest object, from the hit widget up through its ancestors, that has an active and
// enabled component implementing the handler, and there to every such component of that object.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// A press and release on the same object that did not turn into a drag elsewhere.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
    /// False for widgets that follow the pointer from the first movement (a slider); true for those
    /// that wait until it has moved EventSystem::kDragThreshold pixels (a scroll view), so that taps
    /// on controls inside them still click.
    virtual bool UsesDragThreshold() const { return true; }
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    /// Sent to the object under the pointer when a drag ends there.
    virtual void OnDrop(const PointerEventData& data) = 0;
};

} // namespace engine
