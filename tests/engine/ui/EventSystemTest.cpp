/*
 * Checks how pointer input finds its target in the interface and what that target is told. The
 * tests build small canvases of images and buttons, then either query the event system directly or
 * queue presses, drags and releases and let a frame deliver them. Widget positions and the points
 * passed to Screen are both measured from the centre of a 720 x 1280 screen, so a widget at {250,
 * 0} is hit at Screen({250, 0}). Listeners and recorder components note what arrives, and the
 * order of those notes is often the thing being tested.
 */
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <functional>
#include <vector>

using namespace engine;
using uitest::UiFixture;

namespace {

// Keeps the order of the hits, so a test can compare the whole stacking order with a list of
// names.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : hits) {
        names.push_back(hit.object->Name());
    }
    return names;
}

/// Records every pointer event it receives.
class PointerRecorder : public ComponentOf<PointerRecorder>,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData& d) override {
        events.push_back("drag " + std::to_string(int(d.delta.x)));
    }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
    void OnDrop(const PointerEventData&) override { events.push_back("drop"); }
};

/// Asks, as the table's input does after the interface has had each event, whether the finger is on it.
class OverUiAsker : public ComponentOf<OverUiAsker> {
public:
    std::vector<bool> answers;
    // Drags are skipped, so one tap gives exactly two answers: the press first, then the release.
    void OnInputEvent(const InputEvent& event) override {
        if (event.type == InputEventType::Press || event.type == InputEventType::Release) {
            answers.push_back(GetEngine().Service<EventSystem>().IsPointerOverUI(event.position));
        }
    }
};

class EventSystemTest : public UiFixture {
protected:
    // Builds a 200 x 100 image with a button on it. The listener keeps the raw clicks pointer, so
    // the counter must outlive every click on the button. Several buttons may share one counter.
    Button* MakeButton(SceneObject* parent, std::string name, Vector2 center, int* clicks) {
        SceneObject* object = MakeImage(parent, std::move(name), center, {200, 100});
        auto* button = object->AddComponent<Button>();
        button->OnClick().AddListener([clicks] { ++*clicks; });
        return button;
    }
};

} // namespace

TEST_F(EventSystemTest, RaycastListsHitsTopmostFirst) {
    SceneObject* back = MakeImage(mCanvas, "back", {0, 0}, {300, 300});
    SceneObject* child = MakeImage(back, "child", {0, 0}, {100, 100});
    MakeImage(mCanvas, "front", {0, 0}, {200, 200});
    // An overlay canvas made earlier but sorted higher, and one sorted below the main canvas.
    SceneObject* overlay = MakeCanvas("overlay", 5);
    // First among its siblings, the overlay would lie at the bottom if hierarchy order decided.
    // Its sorting order of 5 has to win.
    overlay->SetSiblingIndex(0);
    MakeImage(overlay, "top", {0, 0}, {50, 50});
    MakeImage(MakeCanvas("under", -1), "bottom", {0, 0}, {720, 1280});

    // Canvases go by sorting order: 5, then the main canvas, then -1. Within the main canvas,
    // later siblings come first and a child comes before its parent, so "front" beats "child", and
    // "child" beats "back".
    EXPECT_EQ(Names(Events().Raycast(Screen({0, 0}))),
              (std::vector<std::string>{"top", "front", "child", "back", "bottom"}));
    // At x = 120 only "back", reaching 150, and the full-screen "bottom" remain; "front" ends at
    // 100.
    EXPECT_EQ(Names(Events().Raycast(Screen({120, 0}))), (std::vector<std::string>{"back", "bottom"}));

    // A nested canvas with its own sorting order draws, and is hit, above the others.
    auto* nested = child->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    EXPECT_EQ(Names(Events().Raycast(Screen({0, 0}))),
              (std::vector<std::string>{"child", "top", "front", "back", "bottom"}));
}

// A click needs the press and the release on the same button. The button covers 100 to each side
// and 50 up and down, so {99, 49} is just inside, while "beside" starts at x = 150.
TEST_F(EventSystemTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    int clicks = 0;
    Button* button = MakeButton(mCanvas, "button", {0, 0}, &clicks);
    MakeImage(mCanvas, "beside", {250, 0}, {200, 100});

    struct Case {
        const char* label;
        Vector2 press, release;
        int clicks;
    };
    const Case cases[] = {
        {"tap on it", {0, 0}, {0, 0}, 1},
        {"tap beside it", {250, 0}, {250, 0}, 0},
        {"tap on empty screen", {0, 400}, {0, 400}, 0},
        {"press on it, release beside", {0, 0}, {250, 0}, 0},
        {"press beside, release on it", {250, 0}, {0, 0}, 0},
        {"press and release on its edge", {99, 49}, {99, 49}, 1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // Both events are queued for a single frame, so a tap shorter than a frame must still
        // count.
        mEngine.QueueInput(InputEventType::Press, Screen(c.press));
        mEngine.QueueInput(InputEventType::Release, Screen(c.release));
        mEngine.RunFrame(kFrame);
        EXPECT_EQ(clicks, c.clicks) << c.label;
    }

    clicks = 0;
    button->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0) << "not interactable";
    EXPECT_TRUE(Events().IsPointerOverUI(Screen({0, 0}))) << "a disabled control still shields the table";
    // The button is switched back on first, so that only the group can be what stops the next tap.
    button->SetInteractable(true);
    mCanvas->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0) << "under a group that is not interactable";
}

// Each case puts a 100 x 100 widget in a full-screen holder without an image, applies one change
// and asks at two points. The point at x = 200 lies inside the holder but outside the widget, so
// it shows that a bare rectangle catches nothing.
TEST_F(EventSystemTest, IsPointerOverUiHonoursTargetsGroupsAndScale) {
    struct Case {
        const char* label;
        std::function<void(SceneObject& holder, SceneObject& widget)> setup;
        bool over;
    };
    const Case cases[] = {
        {"image", [](SceneObject&, SceneObject&) {}, true},
        {"image that catches no taps",
         [](SceneObject&, SceneObject& w) { w.GetComponent<Image>()->SetRaycastTarget(false); }, false},
        {"group that lets taps through",
         [](SceneObject& h, SceneObject&) { h.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         false},
        {"transparent group that blocks",
         [](SceneObject& h, SceneObject&) { h.AddComponent<CanvasGroup>()->SetAlpha(0); }, true},
        {"popup scaled to 0",
         [](SceneObject& h, SceneObject&) {
             h.GetTransform().SetLocalScale({0, 0, 0});
         },
         false},
        {"inactive parent", [](SceneObject& h, SceneObject&) { h.SetActive(false); }, false},
        {"disabled image", [](SceneObject&, SceneObject& w) { w.GetComponent<Image>()->SetEnabled(false); },
         false},
        {"text",
         [](SceneObject&, SceneObject& w) {
             // With its image off, only the text is left to catch the pointer.
             w.GetComponent<Image>()->SetEnabled(false);
             w.AddComponent<Text>();
         },
         true},
    };
    for (const Case& c : cases) {
        SceneObject* holder = MakeRect(mCanvas, "holder", {0, 0}, {720, 1280});
        SceneObject* widget = MakeImage(holder, "widget", {0, 0}, {100, 100});
        c.setup(*holder, *widget);
        EXPECT_EQ(Events().IsPointerOverUI(Screen({0, 0})), c.over) << c.label;
        EXPECT_FALSE(Events().IsPointerOverUI(Screen({200, 0}))) << c.label << ", beside the widget";
        // No frame runs between cases, so the destroyed holder must stop catching taps at once.
        // Otherwise the widget of the first case would turn the next answer true.
        mEngine.Destroy(holder);
    }
    mCanvas->GetComponent<Canvas>()->SetEnabled(false);
    MakeImage(mCanvas, "widget", {0, 0}, {100, 100});
    EXPECT_FALSE(Events().IsPointerOverUI(Screen({0, 0}))) << "disabled canvas";
}

// The interface handles an event before the asker sees it, so the answer at a release already
// reflects what the click did. The cases run in order, each starting from the panel state the one
// before it left.
TEST_F(EventSystemTest, InputAfterTheHandlersSeesWhatTheyChanged) {
    int opened = 0;
    int closed = 0;
    Button* open = MakeButton(mCanvas, "open", {0, 0}, &opened);
    // A panel over the whole screen that closes when tapped anywhere.
    Button* panel = MakeButton(mCanvas, "panel", {0, 0}, &closed);
    RectTransform::Of(panel->Object()).SetSizeDelta({720, 1280});
    SceneObject& panelObject = panel->Object();
    // The panel is made after the open button and so lies above it. Scale 0 keeps it active but
    // out of reach until it is opened.
    panelObject.GetTransform().SetLocalScale({0, 0, 0});
    open->OnClick().AddListener([&] { panelObject.GetTransform().SetLocalScale({1, 1, 1}); });
    panel->OnClick().AddListener([&] { panelObject.GetTransform().SetLocalScale({0, 0, 0}); });
    auto* asker = mEngine.CreateObject("asker")->AddComponent<OverUiAsker>();
    mEngine.RunFrame(kFrame);

    struct Case {
        const char* label;
        Vector2 at;
        std::vector<bool> answers; // at the press, then at the release
    };
    // The closing tap shows the order: at the press the panel is under the finger, at the release
    // its click has already shrunk it to nothing, so the answers are true, then false. It aims at
    // {0, 400}, away from the open button, which would otherwise answer true.
    const Case cases[] = {
        {"a tap on the empty screen", {0, 400}, {false, false}},
        {"a tap that opens the panel", {0, 0}, {true, true}},
        {"a tap that closes it", {0, 400}, {true, false}},
        {"a tap on the empty screen again", {0, 400}, {false, false}},
    };
    for (const Case& c : cases) {
        asker->answers.clear();
        Tap(Screen(c.at));
        EXPECT_EQ(asker->answers, c.answers) << c.label;
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

// Follows one press through a drag to a drop, then makes sure that a fresh tap starts from a clean
// state.
TEST_F(EventSystemTest, PressTurnsIntoDragPastTheThreshold) {
    SceneObject* target = MakeImage(mCanvas, "target", {0, 0}, {300, 300});
    auto* recorder = target->AddComponent<PointerRecorder>();
    auto* dropSite = MakeImage(mCanvas, "drop", {0, 400}, {200, 200})->AddComponent<PointerRecorder>();

    mEngine.QueueInput(InputEventType::Press, Screen({0, 0}));
    mEngine.QueueInput(InputEventType::Drag, Screen({5, 0}));
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down"})) << "5 pixels are still a tap";
    EXPECT_EQ(Events().PressedObject(), target);

    // The first move past the threshold yields both "begin" and "drag". Its delta counts from the
    // previous event, not from the press: 25 - 5 = 20.
    mEngine.QueueInput(InputEventType::Drag, Screen({25, 0}));
    mEngine.QueueInput(InputEventType::Drag, Screen({0, 400}));
    mEngine.QueueInput(InputEventType::Release, Screen({0, 400}));
    mEngine.RunFrame(kFrame);
    // The drag stays with the pressed object even after the finger leaves it at {0, 400}. It gets
    // "up" and "end" but no "click", while the object under the release gets the "drop".
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"down", "begin", "drag 20", "drag -25", "up", "end"}));
    EXPECT_EQ(dropSite->events, (std::vector<std::string>{"drop"}));
    EXPECT_FALSE(Events().Dragging());

    recorder->events.clear();
    Tap(Screen({0, 0}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "up", "click"}));
}

// ClickByPath returns an empty string when the tap went through and otherwise the reason it did
// not. All the buttons share one counter, so the zero after the loop proves that no refused tap
// reached a listener.
TEST_F(EventSystemTest, ClickByPathTapsLikeAFingerOrSaysWhyNot) {
    int clicks = 0;
    MakeButton(mCanvas, "ok", {0, 0}, &clicks);
    MakeButton(mCanvas, "hidden", {0, 200}, &clicks)->Object().SetActive(false);
    MakeImage(mCanvas, "plain", {0, -200}, {100, 100});
    MakeButton(mCanvas, "off", {0, 400}, &clicks)->SetInteractable(false);
    MakeButton(mCanvas, "closed", {0, -400}, &clicks)->GetTransform().SetLocalScale({0, 0, 0});
    // The screen reaches only 360 to each side of the centre, so a button at x = 1000 cannot be
    // touched.
    MakeButton(mCanvas, "offscreen", {1000, 0}, &clicks);
    mEngine.RunFrame(kFrame);

    struct Case {
        const char* path;
        std::string error;
    };
    const Case cases[] = {
        {"missing", "no object \"missing\""},
        {"hidden", "\"hidden\" is not active"},
        {"plain", "\"plain\" has no button"},
        {"off", "\"off\" is not interactable"},
        {"closed", "\"closed\" cannot be tapped (hidden, off screen or catching no taps)"},
        {"offscreen", "\"offscreen\" cannot be tapped (hidden, off screen or catching no taps)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Events().ClickByPath(c.path), c.error) << c.path;
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Events().ClickByPath("canvas/ok"), "");
    EXPECT_EQ(clicks, 1);
}
