/*
 * Checks that world positions, derived from local values along the parent chain, stay right after
 * moves, turns, scaling, reparenting and instancing. The fixture builds an engine on a temporary
 * assets folder holding only an empty settings file, and Make adds objects to it. Where staleness
 * is tested, a pose is read before something above it changes, because a pose kept from that read
 * is what could be wrong afterwards.
 */
#include "engine/core/Transform.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mAssets.Path() / "settings");
        std::ofstream(mAssets.Path() / "settings" / "velmoor.json") << "{}";
        // Built last, once the settings file is complete: the temporary stream above closes at the
        // end of its statement.
        mEngine = std::make_unique<Engine>(EngineOptions{"", mAssets.Str(), 1});
    }

    SceneObject& Make(const char* name, SceneObject* parent = nullptr) {
        return *mEngine->CreateObject(name, parent);
    }

    // Declared before the engine and so destroyed after it, which keeps the folder object alive as
    // long as the engine that uses it.
    testsupport::TempDir mAssets;
    std::unique_ptr<Engine> mEngine;
};

// A turn by 90 degrees can leave tiny remainders where the expected value is 0, hence a tolerance
// instead of equality.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// World poses are kept once read; every way an ancestor or the hierarchy can change must show in the
// next read of a pose below it, however deep.
TEST_F(TransformTest, WorldPosesFollowEveryChangeAboveThemAfterBeingRead) {
    SceneObject& root = Make("root");
    SceneObject& arm = Make("arm", &root);
    SceneObject& hand = Make("hand", &arm);
    SceneObject& other = Make("other");
    other.GetTransform().SetLocalPosition({0, 10, 0});
    arm.GetTransform().SetLocalPosition({1, 0, 0});
    hand.GetTransform().SetLocalPosition({1, 0, 0});

    Transform& rootPose = root.GetTransform();
    Transform& armPose = arm.GetTransform();
    // Each change applies to the tree the earlier ones left behind, so the order of the cases
    // cannot be altered. With arm and hand each at local x 1, the hand begins at (2, 0, 0).
    struct Case {
        const char* what;
        std::function<void()> change;
        // The turn takes +x to -z, so with the root at z 5 the hand's offset of 2 gives z 3.
        // Scaling the arm by 3 stretches only the step from arm to hand: 5 - 1 - 3 = 1. Under the
        // new parent the local (1, 0, 0) is kept, which gives (1, 10, 0).
        Vector3 handAfter;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"the root moves", [&] { rootPose.SetLocalPosition({0, 0, 5}); }, {2, 0, 5}},
        {"the root turns", [&] { rootPose.SetLocalEulerAngles({0, 90, 0}); }, {0, 0, 3}},
        {"the middle scales", [&] { armPose.SetLocalScale({3, 3, 3}); }, {0, 0, 1}},
        {"the hand moves under another parent in place", [&] { hand.SetParent(&other, false); }, {1, 10, 0}},
        {"the new parent moves", [&] { other.GetTransform().SetLocalPosition({0, 20, 0}); }, {1, 20, 0}},
        {"the hand goes back keeping its world pose", [&] { hand.SetParent(&arm, true); }, {1, 20, 0}},
        {"the middle moves after that", [&] { armPose.SetLocalPosition({1, 1, 0}); }, {1, 21, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        (void)hand.GetTransform().Position(); // read, so that a pose is kept
        // A kept pose that missed this change would come back below as the position before it.
        c.change();
        SCOPED_TRACE(c.what);
        ExpectNear(hand.GetTransform().Position(), c.handAfter);
    }
}

// The sibling's move also shows that the stamp is not simply one counter shared by the whole
// scene.
TEST_F(TransformTest, ChangeStampGrowsWithAnyAncestorAndOnlyThen) {
    SceneObject& root = Make("root");
    SceneObject& child = Make("child", &root);
    SceneObject& sibling = Make("sibling", &root);
    const uint64_t first = child.GetTransform().ChangeStamp();
    sibling.GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child.GetTransform().ChangeStamp(), first) << "a sibling's move is not the child's";
    root.GetTransform().SetLocalPosition({0, 1, 0});
    const uint64_t second = child.GetTransform().ChangeStamp();
    EXPECT_GT(second, first);
    EXPECT_EQ(child.GetTransform().ChangeStamp(), second) << "reading changes nothing";
}

TEST_F(TransformTest, AnInstanceMadeUnderAMovedParentTakesItsPlace) {
    SceneObject& original = Make("original");
    Make("part", &original).GetTransform().SetLocalPosition({0, 1, 0});
    (void)original.Child(0)->GetTransform().Position();
    SceneObject& holder = Make("holder");
    holder.GetTransform().SetLocalPosition({5, 0, 0});
    // The read above may have left the part with a kept pose of (0, 1, 0); if the copy used that,
    // it would miss the holder's offset of 5.
    SceneObject* copy = mEngine->Instantiate(original, &holder);
    ASSERT_NE(copy, nullptr);
    ExpectNear(copy->Child(0)->GetTransform().Position(), {5, 1, 0});
}

TEST_F(TransformTest, SettingPositionAndRotationTogetherMatchesSettingThemInTurn) {
    SceneObject& parent = Make("parent");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalEulerAngles({10, 20, 30});
    // A turned, unevenly scaled parent makes the way from world to local values more than a
    // subtraction, so a step left out of either route would show.
    parent.GetTransform().SetLocalScale({2, 1, 0.5f});
    SceneObject& a = Make("a", &parent);
    SceneObject& b = Make("b", &parent);
    const Vector3 position{-4, 0.5f, 7};
    const Quaternion rotation = Quaternion::Euler({5, 60, -15});
    a.GetTransform().SetPosition(position);
    a.GetTransform().SetRotation(rotation);
    b.GetTransform().SetPositionAndRotation(position, rotation);
    // Local values are compared because they are what the world setters have to derive through the
    // parent.
    EXPECT_EQ(a.GetTransform().LocalPosition(), b.GetTransform().LocalPosition());
    EXPECT_EQ(a.GetTransform().LocalRotation(), b.GetTransform().LocalRotation());
}

} // namespace
