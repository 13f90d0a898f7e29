#pragma once

#include "engine/base/Handle.h"
#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class Graphic;
class InputField;
class SceneObject;

/// One widget under a screen point.
struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    /// Sorting order of the canvas the widget is drawn in.
    int sortingOrder = 0;
};

/// The UI's pointer dispatcher, one per engine (Engine::Service<EventSystem>(), created by the first
/// canvas). It turns the input stream into pointer down, up, click, begin-drag, drag, end-drag and drop
/// events for the topmost widget that catches taps, and answers whether a point is over the UI.
///
/// Hits: graphics that catch taps (raycast target on), active and enabled, on an enabled canvas, with no
/// canvas group above them that stops blocking raycasts, whose rectangle as transformed contains the
/// point (a rectangle scaled to 0 contains nothing). The topmost is the one drawn last: higher canvas
/// sorting order first, then later in hierarchy order.
class EventSystem : public EngineService, public EngineModule {
public:
    /// Distance in reference pixels the pointer must travel before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    enum class EditKey { Backspace, Return };

    explicit EventSystem(Engine& engine);

    FramePhases Phases() const override { return {FramePhase::Input}; }
    void OnInput(const InputEvent& event) override;
    void OnInputEnd() override;

    /// Every widget under the point, topmost first. The pointers stay valid until objects are destroyed.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;
    /// True when a widget that catches taps lies under the point (reference pixels).
    bool IsPointerOverUI(Vector2 screenPoint) const;
    /// The same for the pointer's current position.
    bool IsPointerOverUI() const;

    /// Taps the object at this name or path (active or not) as a finger would: pointer down, up and
    /// click on it. Empty on success, else why it could not be tapped.
    std::string ClickByPath(std::string_view path);

    /// The object that took the current press, or nullptr.
    SceneObject* PressedObject() const { return mPress.Get(); }
    /// The object that takes the current press's drags, or nullptr.
    SceneObject* DragObject() const { return mDrag.Get(); }
    bool Dragging() const { return mDragging; }

    /// The input field typed text goes to, or nullptr.
    InputField* FocusedInput() const { return mFocused.Get(); }
    /// Moves the focus (nullptr: none); the field that loses it ends its edit.
    void SetFocusedInput(InputField* field);
    /// Typed text from the window layer (UTF-8), for the focused field.
    void TypeText(std::string_view utf8);
    /// An editing key from the window layer, for the focused field.
    void PressKey(EditKey key);

    /// Canvases announce themselves while active and enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Target {
        Graphic* graphic;
        int sortingOrder;
        size_t layer; // draw order of the canvas (or overriding nested canvas) it is drawn in
        size_t order; // hierarchy order
    };
    /// Every graphic that catches taps, in drawing order (bottom first).
    std::vector<Target> CollectTargets() const;
    /// The same; while the frame's input is delivered, kept from one hit test to the next until a pointer
    /// event reaches a handler (which may change the interface): a held finger asks several times a frame.
    const std::vector<Target>& Targets() const;
    void CollectBelow(SceneObject& object, int sortingOrder, size_t layer, bool blocks, size_t& layerCount,
                      std::vector<Target>& out) const;
    SceneObject* TopmostAt(Vector2 screenPoint) const;

    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);

    Engine& mEngine;
    std::vector<Handle<Canvas>> mCanvases;
    bool mInInput = false;
    mutable bool mTargetsKept = false;
    mutable std::vector<Target> mTargets;
    bool mHandlersCalled = false; // by the pointer event being delivered
    // The last TopmostAt answer, good while the targets it was found among are kept.
    mutable bool mTopmostKept = false;
    mutable Vector2 mTopmostPoint;
    mutable SceneObject* mTopmost = nullptr;

    bool mDown = false;
    Handle<SceneObject> mPress;
    Handle<SceneObject> mDrag;
    bool mDragging = false;
    bool mEligibleForClick = false;
    Vector2 mPressPosition;
    Vector2 mLastPosition;
    Handle<InputField> mFocused;
};

} // namespace engine
