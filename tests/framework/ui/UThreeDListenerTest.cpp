#include "framework/ui/UThreeDListener.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

using namespace Corvane;

namespace {

// A camera at z = -10 looking along +z at a 2 m cube on the origin: the cube covers about 111 reference
// pixels around the screen's centre. A small interface button sits over the cube's right part and a
// small box floats in front of its lower part.
class UThreeDListenerTest : public uitest::UiFixture {
protected:
    UThreeDListenerTest() {
        engine::SceneObject* camera = mEngine.CreateObject("Main Camera");
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>();
        mCube = MakeBox("cube", {0, 0, 0}, 2.0f);
        MakeBox("front", {0, -0.5f, -3}, 0.4f);
        MakeImage(mCanvas, "button", {80, 0}, {40, 40});
    }

    engine::SceneObject* MakeBox(std::string name, engine::Vector3 position, float size) {
        engine::SceneObject* box = mEngine.CreateObject(std::move(name));
        box->GetTransform().SetPosition(position);
        box->AddComponent<engine::BoxCollider>()->SetSize({size, size, size});
        return box;
    }

    void PressAndRelease(engine::Vector2 press, engine::Vector2 release) {
        mEngine.QueueInput(engine::InputEventType::Press, press);
        mEngine.RunFrame(kFrame);
        mEngine.QueueInput(engine::InputEventType::Release, release);
        mEngine.RunFrame(kFrame);
    }

    static constexpr engine::Vector2 kOnCube{-60, 0};
    static constexpr engine::Vector2 kOnButton{80, 0};
    static constexpr engine::Vector2 kBeside{240, 0};
    static constexpr engine::Vector2 kOnFrontBox{0, -79};

    engine::SceneObject* mCube = nullptr;
};

TEST_F(UThreeDListenerTest, ReportsPressesOnTheObjectThatTheInterfaceAndNearerObjectsLeaveFree) {
    struct Case {
        const char* name;
        engine::Vector2 press;
        engine::Vector2 release;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"tap on the cube", kOnCube, kOnCube, {"down 5", "up 5"}},
        {"released off the cube", kOnCube, kBeside, {"down 5", "up 5"}},
        {"pressed beside it", kBeside, kOnCube, {}},
        {"pressed on the button over it", kOnButton, kOnCube, {}},
        {"released over the button", kOnCube, kOnButton, {"down 5"}},
        {"behind a nearer box", kOnFrontBox, kOnFrontBox, {}},
    };
    std::vector<std::string> events;
    UThreeDListener* listener = UThreeDListener::Get(mCube, 5);
    listener->onDown = [&](engine::SceneObject* go, int data) {
        EXPECT_EQ(go, mCube);
        events.push_back("down " + std::to_string(data));
    };
    listener->onUp = [&](engine::SceneObject*, int data) { events.push_back("up " + std::to_string(data)); };
    mEngine.RunFrame(kFrame); // input reaches components from their first frame on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        PressAndRelease(Screen(c.press), Screen(c.release));
        EXPECT_EQ(events, c.events);
    }
    EXPECT_EQ(UThreeDListener::Get(mCube), listener);
}

TEST_F(UThreeDListenerTest, FollowsTheObjectWhenCodeMovesItAndComplainsWithoutACollider) {
    int downs = 0;
    UThreeDListener::Get(mCube)->onDown = [&](engine::SceneObject*, int) { ++downs; };
    mEngine.RunFrame(kFrame);
    // Moved out from under the pointer just before the press: the frame delivers input before it steps the
    // physics, so the query itself must see the move.
    mCube->GetTransform().SetPosition({3, 0, 0});
    PressAndRelease(Screen(kOnCube), Screen(kOnCube));
    EXPECT_EQ(downs, 0);
    mCube->GetTransform().SetPosition({0, 0, 0});
    PressAndRelease(Screen(kOnCube), Screen(kOnCube));
    EXPECT_EQ(downs, 1);

    testsupport::LogCapture log;
    engine::SceneObject* bare = mEngine.CreateObject("bare");
    EXPECT_NE(UThreeDListener::Get(bare), nullptr);
    EXPECT_TRUE(log.Contains("Can Not Found Collier"));
    log.Clear();
    UThreeDListener::Get(mCube);
    EXPECT_FALSE(log.Contains("Can Not Found Collier"));
}

} // namespace
