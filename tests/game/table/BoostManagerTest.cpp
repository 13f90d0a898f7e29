/*
 * Checks the timed boost that moves two pieces apart and widens a collider, then brings all three
 * back when its count-down ends. The count-down moves only when CheckBoostEndState is called,
 * which Tick does by hand, while the gliding of the pieces follows engine frames. A test therefore
 * needs both Tick and RunFor. The state sits in a singleton and in GameData flags, and BoostInit
 * has to hand over the three objects before a boost starts.
 */
#include "game/table/BoostManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/state/GameData.h"
#include "tests/game/table/TableModesFixture.h"

#include <gtest/gtest.h>

namespace {

class BoostManagerTest : public TableModesFixture {
protected:
    // The narrow pose: pieces mirrored at 0.46 and -0.46, collider scale 0.7. The wide pose
    // checked below lies 0.22 further out on each side, with a scale of 1.1.
    void SetUp() override {
        mLeft->GetTransform().SetPosition({0.46f, 1.0f, 2.0f});
        mRight->GetTransform().SetPosition({-0.46f, 1.0f, 2.0f});
        mCollider->GetTransform().SetLocalScale({0.7f, 1.0f, 1.0f});
        BoostManager::Instance().BoostInit(mLeft, mRight, mCollider);
    }
    void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            BoostManager::Instance().CheckBoostEndState();
        }
    }
    /// Left piece x, right piece x, collider x scale.
    void ExpectPose(float left, float right, float scale) {
        EXPECT_NEAR(mLeft->GetTransform().Position().x, left, 1e-4f);
        EXPECT_NEAR(mRight->GetTransform().Position().x, right, 1e-4f);
        EXPECT_NEAR(mCollider->GetTransform().LocalScale().x, scale, 1e-4f);
        EXPECT_NEAR(mLeft->GetTransform().Position().y, 1.0f, 1e-4f) << "only x moves";
    }
};

TEST_F(BoostManagerTest, StartsWideForThirtyOneSecondsAndEndsBackNarrow) {
    BoostManager& boost = BoostManager::Instance();
    boost.TiggerMoveRecoveryRegion();
    EXPECT_TRUE(GameData::BoostTigger);
    EXPECT_TRUE(GameData::BoostStart);
    EXPECT_FLOAT_EQ(boost.curTime, 31.0f);
    EXPECT_FLOAT_EQ(boost.curMaskTime, 31.0f);
    EXPECT_TRUE(Shown("btn_boost_mask"));
    EXPECT_EQ(TextOf("boost_text_num"), "31");
    RunFor(0.55);
    ExpectPose(0.68f, -0.68f, 1.1f);

    // The controller's timer: first tick at once, then once a second; the 32nd ends boost.
    Tick(1);
    EXPECT_EQ(TextOf("boost_text_num"), "30");
    // With the tick above this makes 31, which brings 31 down to 0 while the boost still runs.
    // Only the next tick ends it.
    Tick(30);
    EXPECT_TRUE(GameData::BoostTigger);
    EXPECT_FLOAT_EQ(boost.curTime, 0.0f);
    EXPECT_TRUE(Shown("btn_boost_mask"));
    Tick(1);
    EXPECT_FALSE(GameData::BoostTigger);
    EXPECT_FLOAT_EQ(boost.curTime, 0.0f);
    EXPECT_FALSE(Shown("btn_boost_mask")) << "the count-down is hidden";
    EXPECT_EQ(TextOf("boost_text_num"), "0");
    // Caught in mid-glide: a jump straight back to the narrow pose would fail here.
    RunFor(0.25);
    EXPECT_GT(mLeft->GetTransform().Position().x, 0.46f) << "the pieces glide back";
    RunFor(0.3);
    ExpectPose(0.46f, -0.46f, 0.7f);

    Tick(1);
    EXPECT_FLOAT_EQ(boost.curTime, 0.0f) << "a tick after the end leaves it ended";
}

TEST_F(BoostManagerTest, BoostAgainWhileItRunsRefillsItsTimeOnTheRunningTimer) {
    BoostManager& boost = BoostManager::Instance();
    boost.TiggerMoveRecoveryRegion();
    GameData::BoostStart = false; // taken by the controller, which starts its timer
    // Leaves 11 on the count-down. The new boost sets it to 31 again and does not add to it, so 32
    // more ticks are needed to end it.
    Tick(20);
    boost.TiggerMoveRecoveryRegion();
    EXPECT_FLOAT_EQ(boost.curTime, 31.0f);
    EXPECT_FALSE(GameData::BoostStart) << "a second timer would end the new boost after half its time";
    Tick(31);
    EXPECT_TRUE(GameData::BoostTigger);
    Tick(1);
    EXPECT_FALSE(GameData::BoostTigger);

    // Once it has ended, a new boost asks for a timer again.
    boost.TiggerMoveRecoveryRegion();
    EXPECT_TRUE(GameData::BoostStart);
    RunFor(0.55);
    ExpectPose(0.68f, -0.68f, 1.1f);
}

TEST_F(BoostManagerTest, PiecesGoneWithTheirSceneAreLeftAlone) {
    BoostManager& boost = BoostManager::Instance();
    boost.TiggerMoveRecoveryRegion();
    // The right piece is kept on purpose, to show that it still glides back when the other two
    // objects are gone.
    mEngine->Destroy(mLeft);
    mEngine->Destroy(mCollider);
    RunFor(0.1);
    Tick(32);
    EXPECT_FALSE(GameData::BoostTigger);
    RunFor(0.6);
    EXPECT_NEAR(mRight->GetTransform().Position().x, -0.46f, 1e-4f);
}

} // namespace
