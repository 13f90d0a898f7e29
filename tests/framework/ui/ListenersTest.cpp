#include "engine/ui/Slider.h"
#include "framework/ui/UClickListener.h"
#include "framework/ui/UDownUpListener.h"
#include "framework/ui/UDragListener.h"
#include "framework/ui/UPressListener.h"
#include "framework/ui/UScale.h"
#include "framework/ui/UValueListener.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace Corvane;

namespace {

class ListenersTest : public uitest::UiFixture {
protected:
    // Taps the button's centre, then lets `seconds` of real time pass in frames of 10 ms.
    void TapThenWait(double seconds) {
        Tap(Screen({0, 0}));
        const int frames = static_cast<int>(seconds / kStep + 0.5) - 1;
        mEngine.RunFrames(frames, kStep);
    }
    void Tap(engine::Vector2 point) {
        mEngine.QueueInput(engine::InputEventType::Press, point);
        mEngine.QueueInput(engine::InputEventType::Release, point);
        mEngine.RunFrame(kStep);
    }
    static constexpr float kStep = 0.01f;
    engine::SceneObject* mButton = MakeImage(mCanvas, "button", {0, 0}, {200, 100});
};

TEST_F(ListenersTest, ClickListenerDropsClicksTooCloseToTheLastOne) {
    struct Case {
        const char* name;
        double gap;
        int clicks;
    };
    const std::vector<Case> cases = {{"0.25 s apart", 0.25, 1}, {"0.35 s apart", 0.35, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* button = MakeImage(mCanvas, c.name, {0, 0}, {200, 100});
        int clicks = 0;
        int lastData = 0;
        UClickListener* listener = UClickListener::Get(button, 7);
        listener->clickCallback = [&](engine::SceneObject* go, int data) {
            EXPECT_EQ(go, button);
            lastData = data;
            ++clicks;
        };
        TapThenWait(c.gap);
        TapThenWait(1.0);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(lastData, 7);
        EXPECT_EQ(UClickListener::Get(button), listener); // the one listener, fetched again
        mEngine.Destroy(button);
        mEngine.RunFrame(kStep);
    }
}

TEST_F(ListenersTest, DoubleClickListenerReportsOnlyQuickPairs) {
    struct Case {
        const char* name;
        double gap;
        int doubles;
    };
    const std::vector<Case> cases = {{"0.15 s apart", 0.15, 1}, {"0.3 s apart", 0.3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* button = MakeImage(mCanvas, c.name, {0, 0}, {200, 100});
        int singles = 0;
        int doubles = 0;
        UClickListener* listener = UClickListener::Get(button);
        listener->clickCallback = [&](engine::SceneObject*, int) { ++singles; };
        listener->doubleCallback = [&](engine::SceneObject*, int) { ++doubles; };
        TapThenWait(c.gap);
        TapThenWait(1.0);
        EXPECT_EQ(doubles, c.doubles);
        EXPECT_EQ(singles, 0);
        mEngine.Destroy(button);
        mEngine.RunFrame(kStep);
    }
}

TEST_F(ListenersTest, DownUpListenersReportPressesAndReleases) {
    std::vector<std::string> events;
    UDownUpListener* guarded = UDownUpListener::Get(mButton, 3);
    guarded->onDown = [&](engine::SceneObject*, int data) {
        events.push_back("down " + std::to_string(data));
    };
    guarded->onUp = [&](engine::SceneObject*, int) { events.push_back("up"); };
    engine::SceneObject* plain = MakeImage(mCanvas, "plain", {0, 300}, {200, 100});
    int plainDowns = 0;
    UDownUp2Listener::Get(plain)->onDown = [&](engine::SceneObject*, int) { ++plainDowns; };

    TapThenWait(0.1);
    TapThenWait(0.5);
    Tap(Screen({0, 300}));
    Tap(Screen({0, 300}));
    // The second press came 0.1 s after the first: dropped; its release still counts.
    EXPECT_EQ(events, (std::vector<std::string>{"down 3", "up", "up"}));
    EXPECT_EQ(plainDowns, 2);
}

TEST_F(ListenersTest, DragListenerForwardsTheDragsOfItsObject) {
    std::vector<std::string> events;
    UDragListener* drag = UDragListener::Get(mButton);
    drag->onBegine = [&](const engine::PointerEventData&) { events.push_back("begin"); };
    drag->onDrag = [&](const engine::PointerEventData&) { events.push_back("drag"); };
    drag->onEnd = [&](const engine::PointerEventData&) { events.push_back("end"); };
    engine::SceneObject* target = MakeImage(mCanvas, "target", {0, -300}, {200, 100});
    int drops = 0;
    UDragListener::Get(target)->onDrop = [&](const engine::PointerEventData&) { ++drops; };

    Swipe(Screen({0, 0}), Screen({0, -300}), 3);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "begin");
    EXPECT_EQ(events.back(), "end");
    EXPECT_GE(std::count(events.begin(), events.end(), "drag"), 2);
    EXPECT_EQ(drops, 1);
}

TEST_F(ListenersTest, PressListenerRepeatsWhileHeldAndClicksWhenReleasedEarly) {
    struct Case {
        const char* name;
        int heldFrames;
        std::vector<int> pressFrames; // frames of holding, the press frame being 1
        int clicks;
    };
    const std::vector<Case> cases = {
        {"held for 55 frames", 55, {30, 40, 50, 55}, 0},
        {"released after 10 frames", 10, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* button = MakeImage(mCanvas, c.name, {0, 0}, {200, 100});
        UPressListener* press = UPressListener::Get(button, 10, 30);
        EXPECT_EQ(UPressListener::Get(button, 1, 1)->mDelayTime, 30); // set only when attached
        mEngine.RunFrames(40, kStep); // its first frame, and past the down-up guard of the last case
        int frame = 0;
        std::vector<int> presses;
        int clicks = 0;
        press->onPress = [&](engine::SceneObject*, int data) {
            EXPECT_EQ(data, 1);
            presses.push_back(frame);
        };
        press->onClick = [&](engine::SceneObject*, int) { ++clicks; };
        mEngine.QueueInput(engine::InputEventType::Press, Screen({0, 0}));
        for (frame = 1; frame <= c.heldFrames; ++frame) {
            mEngine.RunFrame(kStep);
        }
        frame = c.heldFrames;
        mEngine.QueueInput(engine::InputEventType::Release, Screen({0, 0}));
        mEngine.RunFrame(kStep);
        EXPECT_EQ(presses, c.pressFrames);
        EXPECT_EQ(clicks, c.clicks);
        mEngine.Destroy(button);
        mEngine.RunFrame(kStep);
    }
}

TEST_F(ListenersTest, ValueListenerForwardsTheWidgetsChanges) {
    engine::SceneObject* go = MakeRect(mCanvas, "slider", {0, 0}, {300, 40});
    auto* slider = go->AddComponent<engine::Slider>();
    std::vector<float> values;
    UValueListener::Get(go)->floatChanged = [&](float v) { values.push_back(v); };
    mEngine.RunFrame(kStep);
    slider->SetValue(0.75f);
    EXPECT_EQ(values, (std::vector<float>{0.75f}));
}

TEST_F(ListenersTest, PressScaleShrinksWhileHeld) {
    mButton->AddComponent<UScale>();
    mEngine.QueueInput(engine::InputEventType::Press, Screen({0, 0}));
    mEngine.RunFrame(kStep);
    EXPECT_FLOAT_EQ(mButton->GetTransform().LocalScale().x, UScale::kPressedScale);
    mEngine.QueueInput(engine::InputEventType::Release, Screen({0, 0}));
    mEngine.RunFrame(kStep);
    EXPECT_FLOAT_EQ(mButton->GetTransform().LocalScale().x, 1.0f);
}

} // namespace
