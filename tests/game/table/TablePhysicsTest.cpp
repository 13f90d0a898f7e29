// The game scene's table as a physical machine, with real Bullet: the first-start layout rests on the shelf,
// dropped and sprayed balls reach it, the pusher moves balls over the front edge into the scoring area and
// the ground, and every wheel ball passes a wheel box before the catcher. The scene keeps the engine's
// components and the game's moving parts as they ship (PushBoard, TurnTable, and InitPusherBoardData for the
// starting layout, the nails and the chute's swing); the rest of the game (spray events, prizes, camera) is
// left out, so that a ball's road is the table's doing alone.

#include "engine/all/EngineTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/state/GameData.h"
#include "game/table/InitPusherBoardData.h"
#include "game/table/PushBoard.h"
#include "game/table/TurnTable.h"
#include "game/table/Velmoor.h"
#include "tests/game/table/BallTableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::Vector3;

namespace {

/// Tags of the trigger volumes a ball entered, in order, with the game time of each entry.
class TriggerLog : public engine::ComponentOf<TriggerLog> {
public:
    struct Entry {
        std::string tag;
        double time;
        Vector3 position;
    };
    std::vector<Entry> entries;

    void OnTriggerEnter(engine::Collider& other) override {
        entries.push_back(
            {other.Object().Tag(), GetEngine().GetClock().GameTime(), GetTransform().Position()});
    }
    /// The game's small-ball component takes a ball out of play as it enters the ground, before this log,
    /// added after it, hears of the entry; nothing else deactivates a ball here.
    void OnDisable() override {
        if (!Entered("ground")) {
            entries.push_back({"ground", GetEngine().GetClock().GameTime(), GetTransform().Position()});
        }
    }
    bool Entered(const std::string& tag) const { return Index(tag) >= 0; }
    /// Position of the first entry of `tag`, −1 when never entered.
    int Index(const std::string& tag) const {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].tag == tag) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int FirstIndexWithPrefix(const std::string& prefix) const {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].tag.rfind(prefix, 0) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

/// The engine's own component types, and the game's table parts that move the scene's geometry.
bool KeptType(const std::string& type) {
    static const engine::TypeRegistry engineTypes = [] {
        engine::TypeRegistry registry;
        engine::RegisterEngineTypes(registry);
        return registry;
    }();
    return engineTypes.Contains(type) || type == "PushBoard" || type == "TurnTable";
}

/// Drops every other game component, keeping the geometry.
void StripGameComponents(nlohmann::json& object) {
    if (object.contains("components")) {
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& c : object["components"]) {
            if (KeptType(c.value("type", ""))) {
                kept.push_back(c);
            }
        }
        object["components"] = kept;
    }
    if (object.contains("children")) {
        for (auto& child : object["children"]) {
            StripGameComponents(child);
        }
    }
}

class TablePhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::smallBallList.clear();
        GameData::bigBallList.clear();
        std::string error;
        std::optional<nlohmann::json> doc =
            engine::SceneLoader::ParseFile(mEngine.GetResources(), "scenes/Velmoor.json", error);
        ASSERT_TRUE(doc.has_value()) << error;
        for (auto& object : (*doc)["objects"]) {
            StripGameComponents(object);
        }
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        ASSERT_TRUE(mEngine.Loader().BuildScene(*doc, "scenes/Velmoor.json", roots, error)) << error;
        for (auto& root : roots) {
            mEngine.Attach(std::move(root), mEngine.ActiveScene());
        }
        engine::SceneObject* board = mEngine.Find("pushBoard");
        ASSERT_NE(board, nullptr);
        mBoard = board->GetComponent<PushBoard>();
        ASSERT_NE(mBoard, nullptr);
        ASSERT_NE(mEngine.Find("turntable")->GetComponent<TurnTable>(), nullptr);
        mEngine.CreateObject("table")->AddComponent<InitPusherBoardData>();
    }

    /// Runs the first frame: the starting layout and the nails appear, and the layout's balls are logged.
    void LayOutFirstStart() {
        mEngine.RunFrame(1.0f / 60.0f);
        ASSERT_EQ(GameData::smallBallList.size(), 61u);
        ASSERT_EQ(GameData::bigBallList.size(), 6u);
        for (const auto& ball : GameData::smallBallList) {
            mBalls.push_back(ball->Object().AddComponent<TriggerLog>());
        }
        for (const auto& ball : GameData::bigBallList) {
            mBalls.push_back(ball->Object().AddComponent<TriggerLog>());
        }
    }

    engine::SceneObject* Place(const char* prefab, Vector3 position, Vector3 euler = Vector3(0, 0, 0)) {
        engine::SceneObject* object = mEngine.InstantiatePrefab(prefab);
        EXPECT_NE(object, nullptr) << prefab;
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        return object;
    }

    /// A ball with a trigger log, placed and pushed as the game does (force over one physics step).
    TriggerLog* Ball(const char* prefab, Vector3 position, Vector3 force) {
        engine::SceneObject* ball = Place(prefab, position, Vector3(90, 0, 0));
        TriggerLog* log = ball->AddComponent<TriggerLog>();
        if (force != Vector3(0, 0, 0)) {
            ball->GetComponent<engine::RigidBody>()->AddForce(force);
        }
        mBalls.push_back(log);
        return log;
    }

    void Run(double seconds) {
        mEngine.RunFrames(static_cast<int>(std::lround(seconds * 60.0)), 1.0f / 60.0f);
    }

    static Vector3 Pos(const TriggerLog* log) { return log->Object().GetTransform().Position(); }
    /// Where a ball is and what it passed, for failure messages.
    static std::string Describe(const TriggerLog* log) {
        const Vector3 p = Pos(log);
        std::string text = log->Object().Name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                           ", " + std::to_string(p.z) + ") after";
        for (const auto& e : log->entries) {
            text += " " + e.tag + "@" + std::to_string(e.time) + " (" + std::to_string(e.position.x) + ", " +
                    std::to_string(e.position.y) + ")";
        }
        return text;
    }
    static bool OnShelf(const TriggerLog* log) {
        const Vector3 p = Pos(log);
        return p.y > 0.3f && p.y < 1.0f && std::fabs(p.x) < 1.75f && p.z > 2.0f && p.z < 5.6f;
    }
    /// Inside the cabinet's world: above the floor and within the ground's footprint.
    /// In play inside the cabinet, or at rest in the ground after entering it.
    static bool InWorld(const TriggerLog* log) {
        const Vector3 p = Pos(log);
        if (log->Entered("ground")) {
            return p.y > -2.85f && p.y < -1.5f;
        }
        return p.y > -1.6f && std::fabs(p.x + 1.0f) < 4.0f && p.z > 0.0f && p.z < 7.5f;
    }

    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.types = {engine::RegisterEngineTypes, RegisterGameTypes};
        return options;
    }

    BallStateGuard mGuard;
    engine::Engine mEngine{Options()};
    PushBoard* mBoard = nullptr;
    std::vector<TriggerLog*> mBalls;
};

TEST_F(TablePhysicsTest, FirstStartLayoutRestsOnTheShelf) {
    mBoard->speed = 0.0f; // the board stands still: nothing but the layout itself may move a ball
    LayOutFirstStart();
    Run(6.0);
    for (const TriggerLog* ball : mBalls) {
        const Vector3 p = Pos(ball);
        const float radius = ball->Object().GetTransform().LossyScale().x / 2;
        EXPECT_TRUE(OnShelf(ball)) << ball->Object().Name() << " at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(p.y, 0.3f + radius, 0.02f) << ball->Object().Name() << " is not lying on the shelf";
        EXPECT_LT(ball->Object().GetComponent<engine::RigidBody>()->Velocity().Length(), 0.05f);
        EXPECT_TRUE(ball->entries.empty())
            << ball->Object().Name() << " entered " << ball->entries.front().tag;
    }
}

TEST_F(TablePhysicsTest, DropsFallThroughOneBoxOntoTheShelf) {
    // One drop every 0.45 s, as a held finger drops them, while the chute swings and the board sweeps.
    LayOutFirstStart();
    const size_t layout = mBalls.size();
    std::map<std::string, int> boxes;
    for (int i = 0; i < 60; ++i) {
        Ball("smallball", Vector3(0, 5.3f, 2.6f), Vector3(0, -80, 0));
        Run(0.45);
    }
    Run(6.0); // a drop that bounces long among the nails takes up to five seconds
    for (size_t i = layout; i < mBalls.size(); ++i) {
        const TriggerLog* ball = mBalls[i];
        std::set<std::string> passed;
        for (const auto& e : ball->entries) {
            if (Velmoor::boxTable.Find(e.tag) != nullptr) {
                passed.insert(e.tag);
            }
        }
        EXPECT_EQ(passed.size(), 1u) << "a drop must pass exactly one box: " << Describe(ball);
        for (const std::string& tag : passed) {
            ++boxes[tag];
        }
        EXPECT_TRUE(OnShelf(ball) || ball->Entered("ground"))
            << "drop at " << Pos(ball).x << ", " << Pos(ball).y << ", " << Pos(ball).z;
        EXPECT_TRUE(InWorld(ball)) << Describe(ball);
    }
    std::printf("boxes:");
    for (const auto& [tag, count] : boxes) {
        std::printf(" %s %d", tag.c_str(), count);
    }
    std::printf("\n");
    // The swinging chute spreads the drops: they must not all take one path.
    EXPECT_GE(boxes.size(), 4u);
    for (const BoxTable::Box& box : Velmoor::boxTable.Boxes()) {
        if (box.kind == BoxTable::Kind::Slots) {
            EXPECT_GT(boxes[box.tag], 0) << "no drop reached the slot box " << box.tag;
        }
    }
}

TEST_F(TablePhysicsTest, SpraysLandOnTheTable) {
    // Each pair lands on the shelf; on an otherwise empty table the balls may roll on afterwards.
    LayOutFirstStart();
    for (int i = 0; i < 12; ++i) {
        TriggerLog* small = Ball("smallball", Vector3(1.62f, 0.98f, 3.35f), Vector3(-200, 0, 0));
        TriggerLog* big = Ball("bigball", Vector3(-1.68f, 1.13f, 3.2f), Vector3(600, 0, 0));
        Run(0.5);
        EXPECT_TRUE(OnShelf(small)) << Describe(small);
        EXPECT_TRUE(OnShelf(big)) << Describe(big);
    }
}

TEST_F(TablePhysicsTest, PusherMovesBallsIntoTheScoringAreaAndTheGround) {
    LayOutFirstStart();
    for (int i = 0; i < 400; ++i) { // three minutes of play with a drop every 0.45 s
        Ball("smallball", Vector3(0, 5.3f, 2.6f), Vector3(0, -80, 0));
        if (i % 40 == 20) {
            Ball("smallball", Vector3(1.62f, 0.98f, 3.35f), Vector3(-200, 0, 0));
            Ball("bigball", Vector3(-1.68f, 1.13f, 3.2f), Vector3(600, 0, 0));
        }
        Run(0.45);
    }
    Run(5.0);
    int scored = 0;
    int lost = 0;
    int scoredBig = 0;
    for (const TriggerLog* ball : mBalls) {
        EXPECT_TRUE(InWorld(ball)) << Describe(ball);
        const int area = ball->Index("effectiveArea");
        const int ground = ball->Index("ground");
        if (area >= 0) {
            ++scored;
            scoredBig += ball->Object().Name() == "bigball" ? 1 : 0;
            if (ground >= 0) {
                EXPECT_GT(ground, area) << "a ball scores on its way into the ground";
            }
        } else if (ground >= 0) {
            ++lost;
        }
        if (ground < 0 && !OnShelf(ball)) { // the pusher keeps some balls falling at any moment
            EXPECT_GT(ball->Object().GetComponent<engine::RigidBody>()->Velocity().Length(), 0.1f)
                << "stuck outside play: " << Describe(ball);
        }
    }
    std::printf("scored %d (big %d), lost over the sides %d, of %zu balls\n", scored, scoredBig, lost,
                mBalls.size());
    // About half the front edge pays (between the side pieces and over their wings); the rest, and the
    // gutters at the front corners, lose. A straight edge that pays only between the pieces scores about
    // one ball in three.
    EXPECT_GT(scored * 4, lost * 3);
    EXPECT_GT(lost, scored / 2);
    EXPECT_GE(scoredBig, 3);
}

TEST_F(TablePhysicsTest, EveryWheelBallPassesABoxBeforeTheCatcher) {
    engine::Random& random = mEngine.GetRandom();
    mEngine.RunFrame(1.0f / 60.0f);
    std::set<std::string> boxes;
    for (int i = 0; i < 30; ++i) {
        TriggerLog* ball = Ball("bigball", Vector3(-1.9f, 0.045f, 6.0f), Vector3());
        Run(0.7);
        const int force = random.Range(-1500, -700);
        ball->Object().GetComponent<engine::RigidBody>()->AddForce(Vector3(static_cast<float>(force), 0, 0));
        Run(1.0 + 0.1 * (i % 7));
    }
    Run(4.0);
    for (const TriggerLog* ball : mBalls) {
        const int box = ball->FirstIndexWithPrefix("collider_award");
        const int catcher = ball->Index("bigBallIntoAward");
        ASSERT_GE(catcher, 0) << "wheel ball never reached the catcher; it is at " << Pos(ball).x << ", "
                              << Pos(ball).y << ", " << Pos(ball).z;
        ASSERT_GE(box, 0) << "wheel ball reached the catcher without passing a box";
        EXPECT_LT(box, catcher);
        EXPECT_GT(ball->Index("ground"), catcher);
        for (int k = catcher - 1; k >= 0; --k) {
            if (ball->entries[k].tag.rfind("collider_award", 0) == 0) {
                boxes.insert(ball->entries[k].tag);
                break;
            }
        }
    }
    EXPECT_GE(boxes.size(), 4u) << "the turning wheel must spread the balls over its boxes";
}

} // namespace

// The right view frames the wheel: seen from the wheel's camera pose the whole rim lies inside the picture,
// above the interface's bottom buttons and below its top bars, centred left to right, and the rail's start
// (where every wheel ball appears) is in the picture too.
TEST_F(TablePhysicsTest, TheRightViewShowsTheWholeWheelCentredBetweenTheInterfaceBars) {
    engine::SceneObject* cameraObject = mEngine.Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    cameraObject->GetTransform().SetPosition(Vector3(-2.9f, 3.91f, 12.33f));
    cameraObject->GetTransform().SetEulerAngles(Vector3(7.88f, -180.0f, 0.0f));
    // The reference frame's bands (origin bottom left) that the bottom buttons and the top bars cover.
    constexpr float kBottomBar = 170.0f;
    constexpr float kTopBars = 1280.0f - 220.0f;
    float left = 720.0f;
    float right = 0.0f;
    for (int j = 0; j < 12; ++j) {
        engine::SceneObject* rim = mEngine.Find("wheelRim" + std::to_string(j));
        ASSERT_NE(rim, nullptr) << j;
        const Vector3 p = camera->WorldToScreenPoint(rim->GetTransform().Position());
        EXPECT_GT(p.z, 0.0f) << j;
        EXPECT_GT(p.y, kBottomBar) << "rim segment " << j << " under the bottom buttons";
        EXPECT_LT(p.y, kTopBars) << "rim segment " << j << " under the top bars";
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, 720.0f);
    EXPECT_NEAR((left + right) / 2.0f, 360.0f, 20.0f) << "the wheel is not centred";
    EXPECT_GT(right - left, 720.0f / 4.0f) << "the wheel is too small to read its boxes";
    const Vector3 hub = camera->WorldToScreenPoint(mEngine.Find("wheelHub")->GetTransform().Position());
    EXPECT_NEAR(hub.x, 360.0f, 20.0f);
    const Vector3 start = camera->WorldToScreenPoint(Vector3(-1.9f, 0.045f, 6.0f));
    EXPECT_GT(start.x, 0.0f);
    EXPECT_GT(start.y, kBottomBar);
}
