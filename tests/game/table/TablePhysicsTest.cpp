// The game scene's table as a physical machine, with real Bullet: the first-start layout rests on the shelf,
// dropped and sprayed balls reach it, the pusher moves balls over the front edge into the scoring area and
// the ground, and every wheel ball passes a wheel box before the catcher. The scene is loaded with the
// engine's types only; the few moving parts that game components drive (pusher board, chute, wheel) are
// moved here by a small driver with the same strokes, so the scene's geometry is judged on its own.

#include "engine/all/EngineTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;

/// Tags of the trigger volumes a ball entered, in order, with the game time of each entry.
class TriggerLog : public engine::ComponentOf<TriggerLog> {
public:
    struct Entry {
        std::string tag;
        double time;
    };
    std::vector<Entry> entries;

    void OnTriggerEnter(engine::Collider& other) override {
        entries.push_back({other.Object().Tag(), GetEngine().GetClock().GameTime()});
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

/// Moves the table's parts as the game does: the board sweeps z between −0.89 and 0 at 0.7 m/s with 0.2 s
/// rests at the ends, the chute swings ±41° about y at 1° a frame, the wheel turns −0.9° a physics step
/// about its own z axis.
class TableMotion : public engine::ComponentOf<TableMotion> {
public:
    engine::SceneObject* board = nullptr;
    engine::SceneObject* chute = nullptr;
    engine::SceneObject* wheel = nullptr;

    void Update() override {
        const float dt = GetEngine().GetClock().DeltaTime();
        if (board != nullptr) {
            engine::Transform& t = board->GetTransform();
            const float z = t.Position().z;
            if (mRest > 0.0f) {
                mRest -= dt;
            } else {
                if (mRetracting && z < -0.89f) {
                    mRetracting = false;
                    mRest = 0.2f;
                } else if (!mRetracting && z > 0.0f) {
                    mRetracting = true;
                    mRest = 0.2f;
                } else {
                    t.Translate(Vector3(0, 0, (mRetracting ? -1.0f : 1.0f) * 0.7f * dt));
                }
            }
        }
        if (chute != nullptr) {
            engine::Transform& t = chute->GetTransform();
            const float q = t.Rotation().y;
            if (q > 0.35f) {
                mChuteLeft = true;
            } else if (q < -0.35f) {
                mChuteLeft = false;
            }
            t.SetLocalRotation(t.LocalRotation() *
                               engine::Quaternion::AngleAxis(mChuteLeft ? -1.0f : 1.0f, Vector3(0, 1, 0)));
        }
    }
    void FixedUpdate() override {
        if (wheel != nullptr) {
            engine::Transform& t = wheel->GetTransform();
            t.SetLocalRotation(t.LocalRotation() * engine::Quaternion::AngleAxis(-0.9f, Vector3(0, 0, 1)));
        }
    }

private:
    bool mRetracting = false;
    bool mChuteLeft = false;
    float mRest = 0.0f;
};

/// Drops every component of a type the registry does not know (the game's own), keeping the geometry.
void StripUnknownTypes(nlohmann::json& object, const engine::TypeRegistry& types) {
    if (object.contains("components")) {
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& c : object["components"]) {
            if (types.Contains(c.value("type", ""))) {
                kept.push_back(c);
            }
        }
        object["components"] = kept;
    }
    if (object.contains("children")) {
        for (auto& child : object["children"]) {
            StripUnknownTypes(child, types);
        }
    }
}

class TablePhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::optional<nlohmann::json> doc =
            engine::SceneLoader::ParseFile(mEngine.GetResources(), "scenes/Velmoor.json", error);
        ASSERT_TRUE(doc.has_value()) << error;
        for (auto& object : (*doc)["objects"]) {
            StripUnknownTypes(object, mEngine.Types());
        }
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        ASSERT_TRUE(mEngine.Loader().BuildScene(*doc, "scenes/Velmoor.json", roots, error)) << error;
        for (auto& root : roots) {
            mEngine.Attach(std::move(root), mEngine.ActiveScene());
        }
        for (int r = 0; r < 5; ++r) {
            const float x0 = r % 2 == 0 ? 1.45f : 1.2f;
            for (int k = 0; k < (r % 2 == 0 ? 8 : 7); ++k) {
                Place("nail", Vector3(x0 - 0.43f * k, 4.0f - 0.4f * r, 2.7f));
            }
        }
        mMotion = mEngine.CreateObject("motion")->AddComponent<TableMotion>();
        mMotion->board = mEngine.Find("pushBoard");
        mMotion->chute = mEngine.Find("way");
        mMotion->wheel = mEngine.Find("turntable");
        ASSERT_NE(mMotion->board, nullptr);
        ASSERT_NE(mMotion->chute, nullptr);
        ASSERT_NE(mMotion->wheel, nullptr);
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

    void LayOutFirstStart() {
        const int counts[6] = {12, 11, 11, 10, 9, 8};
        for (int r = 0; r < 6; ++r) {
            for (int k = 0; k < counts[r]; ++k) {
                Ball("smallball", Vector3(1.443f - 0.043f * r - 0.27f * k, 0.5f, 5.2f - 0.264f * r), Vector3());
            }
        }
        for (int i = 0; i < 6; ++i) {
            Ball("bigball", Vector3(1.056f - 0.45f * i, 0.5f, 3.3f), Vector3());
        }
    }

    void Run(double seconds) { mEngine.RunFrames(static_cast<int>(std::lround(seconds * 60.0)), 1.0f / 60.0f); }

    static Vector3 Pos(const TriggerLog* log) { return log->Object().GetTransform().Position(); }
    /// Where a ball is and what it passed, for failure messages.
    static std::string Describe(const TriggerLog* log) {
        const Vector3 p = Pos(log);
        std::string text = log->Object().Name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                           std::to_string(p.z) + ") after";
        for (const auto& e : log->entries) {
            text += " " + e.tag + "@" + std::to_string(e.time);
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
        options.types = {engine::RegisterEngineTypes};
        return options;
    }

    engine::Engine mEngine{Options()};
    TableMotion* mMotion = nullptr;
    std::vector<TriggerLog*> mBalls;
};

TEST_F(TablePhysicsTest, FirstStartLayoutRestsOnTheShelf) {
    mMotion->board = nullptr; // the board stands still: nothing but the layout itself may move a ball
    LayOutFirstStart();
    Run(6.0);
    for (const TriggerLog* ball : mBalls) {
        const Vector3 p = Pos(ball);
        const float radius = ball->Object().GetTransform().LossyScale().x / 2;
        EXPECT_TRUE(OnShelf(ball)) << ball->Object().Name() << " at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(p.y, 0.3f + radius, 0.02f) << ball->Object().Name() << " is not lying on the shelf";
        EXPECT_LT(ball->Object().GetComponent<engine::RigidBody>()->Velocity().Length(), 0.05f);
        EXPECT_TRUE(ball->entries.empty()) << ball->Object().Name() << " entered " << ball->entries.front().tag;
    }
}

TEST_F(TablePhysicsTest, DropsFallThroughOneBoxOntoTheShelf) {
    // One drop every 0.45 s, as a held finger drops them, while the chute swings and the board sweeps.
    std::map<std::string, int> boxes;
    for (int i = 0; i < 60; ++i) {
        Ball("smallball", Vector3(0, 5.3f, 2.6f), Vector3(0, -80, 0));
        Run(0.45);
    }
    Run(4.0);
    for (const TriggerLog* ball : mBalls) {
        std::set<std::string> passed;
        for (const auto& e : ball->entries) {
            if (e.tag.rfind("box", 0) == 0) {
                passed.insert(e.tag);
            }
        }
        EXPECT_EQ(passed.size(), 1u) << "a drop must pass exactly one box: " << Describe(ball);
        for (const std::string& tag : passed) {
            ++boxes[tag];
        }
        EXPECT_TRUE(OnShelf(ball) || ball->Entered("ground")) << "drop at " << Pos(ball).x << ", " << Pos(ball).y
                                                              << ", " << Pos(ball).z;
        EXPECT_TRUE(InWorld(ball)) << Describe(ball);
    }
    // The swinging chute spreads the drops: they must not all take one path.
    EXPECT_GE(boxes.size(), 4u);
    EXPECT_GT(boxes["box4"], 0);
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
            EXPECT_GT(ground, area) << "a scoring ball must fall on into the ground";
        } else if (ground >= 0) {
            ++lost;
        }
        if (ground < 0) {
            EXPECT_TRUE(OnShelf(ball)) << "stuck outside play: " << Describe(ball);
        }
    }
    std::printf("scored %d (big %d), lost over the sides %d, of %zu balls\n", scored, scoredBig, lost, mBalls.size());
    EXPECT_GT(scored, 40);
    EXPECT_GT(lost, 20);
    EXPECT_GT(scoredBig, 0);
}

TEST_F(TablePhysicsTest, EveryWheelBallPassesABoxBeforeTheCatcher) {
    engine::Random& random = mEngine.GetRandom();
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
