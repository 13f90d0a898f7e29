/*
 * Runs the pusher board and the swinging chute frame by frame and judges their motion from
 * recorded positions and angles. Both turn only after passing a limit, so the checks allow an
 * overshoot of one frame's movement. The board rests at its ends, the chute does not.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "game/table/InitPusherBoardData.h"
#include "game/table/PushBoard.h"
#include "tests/game/table/BallTableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using PushBoardTest = BallTableFixture;

TEST_F(PushBoardTest, StrokeTurnsPastEachEndAndRestsThereBeforeMovingBack) {
    engine::SceneObject* board = mEngine->CreateObject("pushboard");
    // Kinematic, so the physics step does not let the board fall or be pushed; its script alone
    // sets the position.
    board->AddComponent<engine::RigidBody>()->SetKinematic(true);
    PushBoard* push = board->AddComponent<PushBoard>();
    board->GetTransform().SetPosition({0.0f, 0.3f, -0.5f});

    // Record the board's z over five strokes.
    std::vector<float> z;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        mEngine->RunFrame(kFrame);
        z.push_back(board->GetTransform().Position().z);
    }
    // The farthest the board moves in one frame, and so the most it can overshoot an end before
    // the turn is noticed. The extra 1e-4 covers float rounding.
    const float step = push->speed * kFrame;
    const auto [low, high] = std::minmax_element(z.begin(), z.end());
    EXPECT_GT(*high, PushBoard::kPushedZ);
    EXPECT_LE(*high, PushBoard::kPushedZ + step + 1e-4f);
    EXPECT_LT(*low, PushBoard::kRetractedZ);
    EXPECT_GE(*low, PushBoard::kRetractedZ - step - 1e-4f);

    // Every rest between strokes lasts pauseTime (0.2 s = 12 frames, give or take the frame the rest ends
    // in).
    std::vector<int> rests;
    int still = 0;
    for (size_t i = 1; i < z.size(); ++i) {
        // Exact comparison is meant here: a resting board keeps the very same z. A rest is
        // recorded only once the board moves again, so one cut off by the end of the recording is
        // not counted as too short.
        if (z[i] == z[i - 1]) {
            ++still;
        } else if (still > 0) {
            rests.push_back(still);
            still = 0;
        }
    }
    ASSERT_GE(rests.size(), 5u); // 8 s hold five strokes of 1.27 s and their rests
    for (int frames : rests) {
        EXPECT_GE(frames, 11);
        EXPECT_LE(frames, 13);
    }
}

TEST_F(PushBoardTest, RetractingPastTheBackEndRestsAFifthOfASecondThenPushes) {
    engine::SceneObject* board = mEngine->CreateObject("pushboard");
    PushBoard* push = board->AddComponent<PushBoard>();
    push->moveLeft = true;
    // Already past the back end while still retracting, so the first frame must turn the board and
    // start the rest without moving it.
    board->GetTransform().SetPosition({0.0f, 0.0f, -0.9f});

    mEngine->RunFrame(kFrame);
    EXPECT_FALSE(push->moveLeft);
    EXPECT_TRUE(push->ifPause);
    EXPECT_TRUE(push->ifStart);
    // With the frame before it this makes about 0.197 s, just short of the 0.2 s rest. The next
    // 0.05 s takes it past the end of the rest.
    mEngine->RunFor(0.18);
    EXPECT_FLOAT_EQ(board->GetTransform().Position().z, -0.9f);
    mEngine->RunFor(0.05);
    EXPECT_FALSE(push->ifPause);
    EXPECT_GT(board->GetTransform().Position().z, -0.9f);
}

using ChuteTest = BallTableFixture;

TEST_F(ChuteTest, SwingsOneDegreePerFrameBetweenAboutFortyOneDegreesEachWay) {
    engine::SceneObject* chute = mEngine->CreateObject("way");
    chute->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 0.0f));
    engine::SceneObject* root = mEngine->CreateObject("Velmoor");
    InitPusherBoardData* board = root->AddComponent<InitPusherBoardData>();

    std::vector<float> angles;
    // At one degree a frame the first limit is reached after about 41 frames and a full swing
    // takes about 82, so 400 frames hold several turns on both sides.
    for (int frame = 0; frame < 400; ++frame) {
        mEngine->RunFrame(kFrame);
        const engine::Quaternion q = chute->GetTransform().Rotation();
        // For a turn about the y axis alone q.y is sin(angle / 2), so twice the arcsine gives the
        // signed angle, here in degrees. kSwingLimit is compared on the same half-angle scale.
        angles.push_back(2.0f * std::asin(q.y) * 180.0f / 3.14159265f);
    }
    EXPECT_EQ(board->way.Get(), chute);
    const auto [low, high] = std::minmax_element(angles.begin(), angles.end());
    const float limit = 2.0f * std::asin(InitPusherBoardData::kSwingLimit) * 180.0f / 3.14159265f; // ~40.97
    EXPECT_GT(*high, limit);
    // One degree of overshoot plus 0.01 for rounding.
    EXPECT_LE(*high, limit + 1.01f);
    EXPECT_LT(*low, -limit);
    EXPECT_GE(*low, -limit - 1.01f);
    for (size_t i = 1; i < angles.size(); ++i) {
        // Includes the frames around a turn, so the chute must reverse without a rest or a double
        // step.
        EXPECT_NEAR(std::fabs(angles[i] - angles[i - 1]), 1.0f, 1e-3f) << "frame " << i;
    }
}

} // namespace
