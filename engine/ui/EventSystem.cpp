/*
 * Turns pointer input into handler calls on UI objects. OnInput passes each event to Press, Move
 * or Release, which find the topmost graphic under the point, climb from it to the nearest object
 * with a fitting handler and call that. Hit tests walk a back-to-front list of graphics collected
 * from the registered root canvases; the list is kept between input events until a handler has run
 * or OnInputEnd is called. What a press started is remembered in mPress, mDrag, mDragging and
 * mEligibleForClick until Release clears it. Script taps and text entry into the focused field go
 * through here too.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace engine {
namespace {

template <class Handler> bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

/// The nearest object from `object` up that handles the event, or nullptr.
template <class Handler> SceneObject* HandlerOf(SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (HasHandler<Handler>(*object)) {
            return object;
        }
    }
    return nullptr;
}

/// Calls `fn` on every active, enabled handler of `object`. A handler may change the tree: the targets
/// are taken first and each is checked again before its call. True when a handler was called.
template <class Handler, class Fn> bool Execute(SceneObject* object, Fn fn) {
    if (object == nullptr) {
        return false;
    }
    // Handles are stored rather than pointers, because one handler may destroy a component that is
    // still waiting for its call.
    std::vector<Handle<Component>> targets;
    for (const auto& c : object->Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) {
            targets.emplace_back(c.get());
        }
    }
    bool called = false;
    for (const auto& handle : targets) {
        Component* c = handle.Get();
        if (c != nullptr && c->IsActiveAndEnabled()) {
            // Every stored component passed this same cast above, so the result is not null here.
            fn(*dynamic_cast<Handler*>(c));
            called = true;
        }
    }
    return called;
}

// The first active drag handler in component order decides for the whole object; without one the
// threshold applies.
bool UsesDragThreshold(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (const auto* h = dynamic_cast<const IDragHandler*>(c.get());
            h != nullptr && c->IsActiveAndEnabled()) {
            return h->UsesDragThreshold();
        }
    }
    return true;
}

/// Scene (active first, then the persistent one) and sibling indices from the root: hierarchy order.
std::vector<size_t> HierarchyKey(const SceneObject& object, Engine& engine) {
    // Indices are gathered from the object upwards and then reversed. Child 2 of root object 1 in
    // the active scene gives {0, 1, 2}. Keys compare element by element, so a parent {0, 1} sorts
    // before its child, and the scene number outweighs everything after it.
    std::vector<size_t> key;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        key.push_back(o->SiblingIndex());
    }
    const Scene* scene = object.GetScene();
    key.push_back(scene == &engine.ActiveScene() ? 0 : scene == &engine.PersistentScene() ? 1 : 2);
    std::reverse(key.begin(), key.end());
    return key;
}

std::string Quoted(std::string_view path) {
    return "\"" + std::string(path) + "\"";
}

} // namespace

EventSystem::EventSystem(Engine& engine) : mEngine(engine) {}

// ---- Canvases and hits -------------------------------------------------------------------------------

void EventSystem::AddCanvas(Canvas& canvas) {
    // Expired handles are dropped here as well as in RemoveCanvas, and the search below keeps a
    // canvas from being listed twice.
    std::erase_if(mCanvases, [](const Handle<Canvas>& h) { return !h; });
    if (std::find(mCanvases.begin(), mCanvases.end(), &canvas) == mCanvases.end()) {
        mCanvases.emplace_back(&canvas);
    }
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(mCanvases, [&](const Handle<Canvas>& h) { return !h || h == &canvas; });
}

// Builds the hit list in drawing order, the topmost graphic last. Nested canvases are skipped as
// starting points, because CollectBelow reaches them from their root; starting from them too would
// list their graphics twice.
std::vector<EventSystem::Target> EventSystem::CollectTargets() const {
    struct Root {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Root> roots;
    for (const auto& handle : mCanvases) {
        Canvas* canvas = handle.Get();
        if (canvas != nullptr && canvas->IsActiveAndEnabled() && !canvas->Object().IsDestroyed() &&
            canvas->IsRootCanvas()) {
            roots.push_back({canvas, HierarchyKey(canvas->Object(), mEngine)});
        }
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        // SortingOrder() returns a temporary, which std::tie could not bind; the tuples of
        // references are used up within this one expression, while the temporaries still live.
        // Equal sorting orders fall back to hierarchy order.
        return std::forward_as_tuple(a.canvas->SortingOrder(), a.key) <
               std::forward_as_tuple(b.canvas->SortingOrder(), b.key);
    });
    std::vector<Target> targets;
    size_t layerCount = 0;
    for (const Root& root : roots) {
        // The counter is shared with the recursion, so layers stay unique. If the first root
        // contains one overriding canvas, the root gets layer 0, the nested canvas 1 and the next
        // root 2.
        const size_t layer = layerCount++;
        CollectBelow(root.canvas->Object(), root.canvas->SortingOrder(), layer, true, layerCount, targets);
    }
    // Sorting again is needed because an overriding canvas can leave its root's place: one with
    // order 5 inside a root of order 0 ends up above another root of order 3. Within one layer the
    // collection order decides.
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return std::tie(a.sortingOrder, a.layer, a.order) < std::tie(b.sortingOrder, b.layer, b.order);
    });
    return targets;
}

// Walks the tree depth first. The sorting order, layer and blocks flag are passed by value, so a
// change made here reaches this object and its descendants but not its siblings, while layerCount
// and out are shared by the whole walk.
void EventSystem::CollectBelow(SceneObject& object, int sortingOrder, size_t layer, bool blocks,
                               size_t& layerCount, std::vector<Target>& out) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    // A rectangle scaled to nothing (a closed popup) holds no point, and neither does anything below it.
    const Vector3& scale = object.GetTransform().LocalScale();
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return;
    }
    // Components are told apart by their family bits instead of a dynamic_cast per type and component.
    const Canvas* canvas = nullptr;
    for (const auto& component : object.Components()) {
        const uint32_t family = component->FamilyBits();
        if ((family & Canvas::kCanvasFamily) != 0 && canvas == nullptr) {
            canvas = static_cast<const Canvas*>(component.get());
        }
        // Groups are evaluated before any graphic is added, so a group affects graphics on its own
        // object whatever the component order. Once blocks is false, nothing deeper can turn it
        // back on.
        if ((family & CanvasGroup::kCanvasGroupFamily) != 0) {
            const auto* group = static_cast<const CanvasGroup*>(component.get());
            if (group->Enabled() && !group->BlocksRaycasts()) {
                blocks = false;
            }
        }
    }
    if (canvas != nullptr) {
        if (!canvas->Enabled()) {
            return; // a disabled canvas draws nothing below it
        }
        // A root's order and layer were already set by CollectTargets. Without override sorting, a
        // nested canvas stays in the layer it was reached with.
        if (canvas->OverrideSorting() && !canvas->IsRootCanvas()) {
            sortingOrder = canvas->SortingOrder();
            layer = layerCount++;
        }
    }
    if (blocks) {
        for (const auto& component : object.Components()) {
            if ((component->FamilyBits() & Graphic::kGraphicFamily) == 0) {
                continue;
            }
            auto* graphic = static_cast<Graphic*>(component.get());
            if (graphic->RaycastTarget() && graphic->IsActiveAndEnabled()) {
                // The current list size serves as a running number: parents come before children
                // and earlier siblings before later ones, so later ones lie on top.
                out.push_back({graphic, sortingOrder, layer, out.size()});
            }
        }
    }
    for (const auto& child : object.Children()) {
        CollectBelow(*child, sortingOrder, layer, blocks, layerCount, out);
    }
}

// Outside input handling the list is rebuilt on every call, since the tree may change at any time.
// A rebuild also discards the remembered topmost object, which was found in the old list.
const std::vector<EventSystem::Target>& EventSystem::Targets() const {
    if (!mInInput || !mTargetsKept) {
        mTargets = CollectTargets();
        mTargetsKept = mInInput;
        mTopmostKept = false;
    }
    return mTargets;
}

std::vector<RaycastResult> EventSystem::Raycast(Vector2 screenPoint) const {
    const std::vector<Target>& targets = Targets();
    std::vector<RaycastResult> hits;
    // The list runs from back to front, so walking it in reverse puts the topmost hit first, which
    // TopmostAt relies on.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->graphic->GetRectTransform().ContainsScreenPoint(screenPoint)) {
            hits.push_back({it->graphic, &it->graphic->Object(), it->sortingOrder});
        }
    }
    return hits;
}

SceneObject* EventSystem::TopmostAt(Vector2 screenPoint) const {
    // The last answer is reused only for exactly the same point and while the list it came from is
    // still kept.
    if (mInInput && mTargetsKept && mTopmostKept && mTopmostPoint == screenPoint) {
        return mTopmost;
    }
    const std::vector<RaycastResult> hits = Raycast(screenPoint);
    mTopmost = hits.empty() ? nullptr : hits.front().object;
    mTopmostPoint = screenPoint;
    mTopmostKept = mTargetsKept;
    return mTopmost;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) const {
    return TopmostAt(screenPoint) != nullptr;
}

bool EventSystem::IsPointerOverUI() const {
    return IsPointerOverUI(mEngine.Pointer().position);
}

// ---- Pointer events ----------------------------------------------------------------------------------

void EventSystem::OnInput(const InputEvent& event) {
    // Stays set after this call until OnInputEnd, so a run of events that call no handler shares
    // one target list.
    mInInput = true;
    mHandlersCalled = false;
    switch (event.type) {
    case InputEventType::Press:
        Press(event.position);
        break;
    case InputEventType::Drag:
        Move(event.position);
        break;
    case InputEventType::Release:
        Release(event.position);
        break;
    default:
        return;
    }
    if (mHandlersCalled) {
        mTargetsKept = false; // the handlers may have changed the interface
    }
}

void EventSystem::OnInputEnd() {
    mInInput = false;
    mTargetsKept = false;
}

void EventSystem::Press(Vector2 position) {
    if (mDown) {
        // The release of the previous press never came: end it where it was, without a click.
        mEligibleForClick = false;
        Release(mLastPosition);
    }
    mDown = true;
    mPressPosition = position;
    mLastPosition = position;
    SceneObject* hit = TopmostAt(position);

    // Focus is kept only if the press resolves to the focused field itself. Pressing empty space
    // or another control drops it before any pointer handler of the new press runs.
    if (InputField* focused = mFocused.Get();
        focused != nullptr && HandlerOf<IPointerClickHandler>(hit) != &focused->Object()) {
        SetFocusedInput(nullptr);
        mHandlersCalled = true;
    }

    PointerEventData data;
    data.position = position;
    data.pressPosition = position;
    data.currentObject = hit;
    SceneObject* press = HandlerOf<IPointerDownHandler>(hit);
    SceneObject* drag = HandlerOf<IDragHandler>(hit);
    data.dragObject = drag;
    if (press != nullptr) {
        data.pressObject = press;
        mHandlersCalled |=
            Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // An object that handles clicks but not presses is still remembered, so that Release can
        // click it. In that case data.pressObject stayed null, and no down event was sent.
        press = HandlerOf<IPointerClickHandler>(hit);
    }
    mPress = press;
    mDrag = drag;
    mDragging = false;
    mEligibleForClick = true;
}

void EventSystem::Move(Vector2 position) {
    if (!mDown) {
        return;
    }
    PointerEventData data;
    data.position = position;
    data.delta = position - mLastPosition;
    data.pressPosition = mPressPosition;
    // Updated even when nothing is being dragged, so that the next delta covers just one event.
    mLastPosition = position;
    SceneObject* drag = mDrag.Get();
    if (drag == nullptr) {
        return;
    }
    data.currentObject = TopmostAt(position);
    data.pressObject = mPress.Get();
    data.dragObject = drag;
    // The distance is the straight line from the press point, not the path travelled: moving out
    // and back to the start counts as 0. Once mDragging is set the test is skipped, so OnBeginDrag
    // is sent once per press, and the first OnDrag follows within the same event.
    if (!mDragging &&
        (!UsesDragThreshold(*drag) || Vector2::Distance(position, mPressPosition) >= kDragThreshold)) {
        mDragging = true;
        data.dragging = true;
        mHandlersCalled |=
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    if (!mDragging) {
        return;
    }
    data.dragging = true;
    if (SceneObject* press = mPress.Get(); press != drag) {
        // The press turned into a drag of something else (a button inside a scroll view): no click.
        mHandlersCalled |=
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // With the handle cleared, later moves pass null to Execute, which does nothing, so the
        // pressed object gets its up event only once. If the same object takes both press and
        // drag, this branch is skipped and a click remains possible.
        mPress.Reset();
        mEligibleForClick = false;
        data.pressObject = nullptr;
    }
    // Fetched again because the begin-drag or up handlers may have destroyed the dragged object.
    if (SceneObject* target = mDrag.Get()) {
        mHandlersCalled |= Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Ends the press in a fixed order: up, click, drop, end drag. The event data is filled in before
// the first handler, and all of them receive the same copy.
void EventSystem::Release(Vector2 position) {
    if (!mDown) {
        return;
    }
    mDown = false;
    SceneObject* hit = TopmostAt(position);
    PointerEventData data;
    data.position = position;
    data.delta = position - mLastPosition;
    data.pressPosition = mPressPosition;
    data.currentObject = hit;
    data.pressObject = mPress.Get();
    data.dragObject = mDrag.Get();
    data.dragging = mDragging;
    mLastPosition = position;

    SceneObject* press = mPress.Get();
    mHandlersCalled |= Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click handler is looked up from the hit object, so releasing over a label inside a
    // button still counts as the button. A pressed object without a click handler never matches.
    if (press != nullptr && mEligibleForClick && HandlerOf<IPointerClickHandler>(hit) == press) {
        mHandlersCalled |=
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (mDragging) {
        if (SceneObject* dropTarget = HandlerOf<IDropHandler>(hit)) {
            mHandlersCalled |= Execute<IDropHandler>(dropTarget, [&](IDropHandler& h) { h.OnDrop(data); });
        }
        // Sent whether or not a drop target was found, so a dragged widget can rely on it to
        // finish its drag.
        mHandlersCalled |=
            Execute<IEndDragHandler>(mDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    mPress.Reset();
    mDrag.Reset();
    mDragging = false;
    mEligibleForClick = false;
}

// ---- Script taps -------------------------------------------------------------------------------------

std::string EventSystem::ClickByPath(std::string_view path) {
    SceneObject* object = mEngine.FindAny(path);
    if (object == nullptr) {
        return "no object " + Quoted(path);
    }
    if (!object->ActiveInHierarchy()) {
        return Quoted(path) + " is not active";
    }
    if (!HasHandler<IPointerClickHandler>(*object)) {
        return Quoted(path) + " has no button";
    }
    // One interactable control on the object is enough to go on. Click handlers that are not
    // Selectable have no such state and do not hold the tap back.
    bool anyControl = false;
    bool anyInteractable = false;
    for (const Selectable* control : object->GetComponents<Selectable>()) {
        if (dynamic_cast<const IPointerClickHandler*>(control) != nullptr && control->IsActiveAndEnabled()) {
            anyControl = true;
            anyInteractable = anyInteractable || control->IsInteractable();
        }
    }
    if (anyControl && !anyInteractable) {
        return Quoted(path) + " is not interactable";
    }

    // A finger can only tap what is drawn on screen and catches taps for this object: find such a
    // graphic and tap the middle of its visible part.
    const Rect screen{0.0f, 0.0f, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    std::optional<Vector2> point;
    // Collected afresh instead of through Targets(), whose kept list may predate changes made
    // during input handling.
    const std::vector<Target> targets = CollectTargets();
    for (auto it = targets.rbegin(); it != targets.rend() && !point; ++it) {
        SceneObject& graphicObject = it->graphic->Object();
        if (HandlerOf<IPointerClickHandler>(&graphicObject) != object) {
            continue;
        }
        const RectTransform& rect = it->graphic->GetRectTransform();
        // A graphic spanning x from -100 to 200 is cut to 0 to 200, so the tap lands at x = 100.
        // That point must also pass the graphic's own hit test, or the search moves on to the next
        // graphic.
        const Rect visible = Rect::Intersection(rect.WorldRect(), screen);
        if (visible.width > 0.0f && visible.height > 0.0f && rect.ContainsScreenPoint(visible.Center())) {
            point = visible.Center();
        }
    }
    if (!point) {
        return Quoted(path) + " cannot be tapped (hidden, off screen or catching no taps)";
    }

    PointerEventData data;
    data.position = *point;
    data.pressPosition = *point;
    data.currentObject = object;
    data.pressObject = object;
    // Resolved again before each event, because a handler may destroy the object; Execute ignores
    // null, so the remaining events are then dropped.
    Handle<SceneObject> target(object);
    Execute<IPointerDownHandler>(target.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Execute<IPointerUpHandler>(target.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Execute<IPointerClickHandler>(target.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    return {};
}

// ---- Text entry --------------------------------------------------------------------------------------

void EventSystem::SetFocusedInput(InputField* field) {
    InputField* old = mFocused.Get();
    if (old == field) {
        return;
    }
    // Set before the callbacks, so a callback that queries or changes the focus sees the new
    // field. The old field is told first.
    mFocused = field;
    if (old != nullptr) {
        old->OnFocusLost();
    }
    if (field != nullptr) {
        field->OnFocusGained();
    }
}

void EventSystem::TypeText(std::string_view utf8) {
    // Text is dropped when no field has focus or the focused one is not interactable.
    if (InputField* field = mFocused.Get(); field != nullptr && field->IsInteractable()) {
        field->InsertText(utf8);
    }
}

void EventSystem::PressKey(EditKey key) {
    InputField* field = mFocused.Get();
    if (field == nullptr || !field->IsInteractable()) {
        return;
    }
    switch (key) {
    case EditKey::Backspace:
        field->DeleteBackward();
        break;
    case EditKey::Return:
        // Return ends the entry by giving up focus, so the field learns of it through OnFocusLost.
        SetFocusedInput(nullptr);
        break;
    }
}

} // namespace engine
