/*
 * Checks what a finger on the table does: drop balls, pan the camera or nothing at all. Tests
 * queue press, drag and release events and run frames so that the input controller handles them,
 * then look at the ball list, the ball count, the camera and the controller's flags. A short lock
 * follows each drop, so time has to pass between two taps that should both drop a ball. Camera
 * moves that run by themselves and the slow recovery of balls are started by calling the
 * controller directly.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/BallManager.h"
#include "game/table/KestalInputController.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/PlayLog.h"
#include "game/table/Velmoor.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/PopManager.h"
#include "tests/game/table/BallTableFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A point, in pixels, where no interface element lies in these tests, so a press here reaches the
// table.
const engine::Vector2 kTable{360.0f, 700.0f};

class DropInputTest : public BallTableFixture {
protected:
    // Builds the table's managers by hand and registers them in Velmoor, where the game code looks
    // for them. The number and ball managers are in place before the controller's first frame
    // runs.
    DropInputTest() {
        mCamera = mEngine->CreateObject("Main Camera");
        mCamera->GetTransform().SetPosition(
            {0.0f, KestalInputController::kViewY, KestalInputController::kViewZ});
        engine::SceneObject* root = mEngine->CreateObject("Velmoor");
        mNumbers = root->AddComponent<ModelNumberManager>();
        Velmoor::modelNumberManager = mNumbers;
        MakeBallManager();
        // Without this flag taps drop nothing, as the interface test shows at its end.
        GameData::FormalStart = true;
        GameData::JackpotTigger = false;
        GameData::dropNormalBallCount = 0;
        // Well above the limit of forty, so the recovery of balls is not running when a test
        // begins.
        GameData::SurlusNormalBall = 100;
        mInput = root->AddComponent<KestalInputController>();
        Velmoor::kestalInputController = mInput;
        mPop = root->AddComponent<PopManager>();
        Velmoor::popManager = mPop;
        // Gives the new components their first frame before a test sends input.
        mEngine->RunFrame(kFrame);
        // The screen's parts that the drop input shows and opens.
        mPop->pop_smallBall = mEngine->CreateObject("pop_smallBall")->AddComponent<EffTipsAnim>();
        mPop->skeleton_hand = mEngine->CreateObject("skeleton_hand");
        mPop->skeleton_sphere_hand = mEngine->CreateObject("skeleton_sphere_hand");
        mPop->skeleton_sphere_hand->SetActive(false);
    }

    // Press and release are handled in the same frame, so the finger never counts as held and one
    // tap drops one ball at most.
    void Tap(engine::Vector2 point = kTable) {
        mEngine->QueueInput(engine::InputEventType::Press, point);
        mEngine->QueueInput(engine::InputEventType::Release, point);
        mEngine->RunFrame(kFrame);
    }
    // Balls leave this list when they reach the ground. No ground volume is built here, so the
    // list's size serves as the number of balls dropped.
    size_t Dropped() const { return GameData::smallBallList.size(); }
    float CameraX() const { return mCamera->GetTransform().Position().x; }

    engine::SceneObject* mCamera = nullptr;
    ModelNumberManager* mNumbers = nullptr;
    KestalInputController* mInput = nullptr;
    PopManager* mPop = nullptr;
};

TEST_F(DropInputTest, WithOneBallATapDropsItAndStartsRecovery) {
    mNumbers->NormalBallCount(1);
    // Recovery is switched off by hand, flag and repeating call both, so that finding it on after
    // the tap proves the drop started it.
    mInput->recoverBall = false;
    mInput->CancelRepeat("UpdateRecover");
    Tap();
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_EQ(mNumbers->NormalBallCount(), 0);
    // The new count is also written to the settings store, not only kept in memory.
    EXPECT_EQ(mEngine->Settings().GetInt("SurlusNormalBall"), 0);
    EXPECT_TRUE(mInput->recoverBall);
    EXPECT_TRUE(mInput->IsRepeating("UpdateRecover"));
    EXPECT_EQ(GameData::dropNormalBallCount, 1);
    EXPECT_TRUE(mInput->createBallSuccess);

    // Within the drop lock nothing happens; after it, with no balls left, nothing is dropped.
    Tap();
    EXPECT_EQ(Dropped(), 1u);
    RunFor(0.5);
    EXPECT_FALSE(mInput->createBallSuccess);
    // Checked just before the tap, so the popup seen afterwards can only come from tapping with no
    // balls left.
    EXPECT_FALSE(mPop->pop_smallBall->ifFadeInOver);
    Tap();
    EXPECT_EQ(Dropped(), 1u);
    EXPECT_EQ(mNumbers->NormalBallCount(), 0);
    EXPECT_TRUE(mPop->pop_smallBall->ifFadeInOver) << "the free-balls popup opens";
}

TEST_F(DropInputTest, TheDropHintHidesAtADropAndReturnsAfterAQuietSpell) {
    // The hint returns after 3 seconds without a drop. The drops below come at 0 s and 2 s: at 4.5
    // s the hint is still hidden, though the first drop is long past, and at 5.1 s it is back.
    ConfigData::Instance().fingerTime = 3;
    ConfigData::Instance().fingerShow = 10;
    Tap();
    EXPECT_FALSE(mPop->skeleton_hand->ActiveSelf());
    RunFor(2.0);
    Tap(); // a second drop starts the quiet spell again
    RunFor(2.5);
    EXPECT_FALSE(mPop->skeleton_hand->ActiveSelf());
    RunFor(0.6);
    EXPECT_TRUE(mPop->skeleton_hand->ActiveSelf());

    // At 15 balls left, after more than fingerShow drops since installation, the free-balls hint shows.
    GameData::dropNormalBallCount = 11;
    // The tap takes this from 16 to the 15 at which the hint is due.
    mNumbers->NormalBallCount(16);
    Tap();
    EXPECT_TRUE(mPop->skeleton_sphere_hand->ActiveSelf());
}

TEST_F(DropInputTest, DuringJackpotTimeDropsAreFreeAndNotCounted) {
    mNumbers->NormalBallCount(5);
    GameData::JackpotTigger = true;
    // The tally is a singleton, so it is emptied before the taps and again after the check to keep
    // other tests out of it.
    PlayLog::Instance().Reset();
    Tap();
    RunFor(0.5);
    Tap();
    EXPECT_EQ(Dropped(), 2u);
    EXPECT_EQ(PlayLog::Instance().Counts().drops, 2) << "the session tally counts free drops too";
    PlayLog::Instance().Reset();
    // Both drops left the five balls and the lifetime drop count as they were.
    EXPECT_EQ(GameData::SurlusNormalBall, 5);
    EXPECT_EQ(GameData::dropNormalBallCount, 0);
}

TEST_F(DropInputTest, AFingerHeldForASecondDropsThreeBalls) {
    mEngine->QueueInput(engine::InputEventType::Press, kTable);
    RunFor(1.0);
    mEngine->QueueInput(engine::InputEventType::Release, kTable);
    mEngine->RunFrame(kFrame);
    // One ball falls on the press and two more while the finger stays down, which takes the count
    // from 100 to 97.
    EXPECT_EQ(Dropped(), 3u);
    EXPECT_EQ(mNumbers->NormalBallCount(), 97);
}

TEST_F(DropInputTest, TapsOnTheInterfaceAndTapsBeforeTheOpeningDropNothing) {
    engine::SceneObject* canvas = mEngine->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* button = mEngine->CreateObject("button", canvas);
    // The button covers 100 pixels to each side of its centre. The first tap hits that centre, and
    // the second is 360 pixels away from it.
    engine::RectTransform::Of(*button).SetSizeDelta({200.0f, 200.0f});
    button->AddComponent<engine::Image>();
    mEngine->RunFrame(kFrame);
    Tap({360.0f, 640.0f});
    EXPECT_EQ(Dropped(), 0u);
    Tap({360.0f, 1000.0f}); // beside the button
    EXPECT_EQ(Dropped(), 1u);

    // Lets the drop lock run out, so that the missing ball below is due to FormalStart alone.
    RunFor(0.5);
    GameData::FormalStart = false;
    Tap({360.0f, 1000.0f});
    EXPECT_EQ(Dropped(), 1u);
}

TEST_F(DropInputTest, ASwipeOfTenPixelsDoesNothingAndOneOfFifteenPansWithoutDropping) {
    // Ten pixels: the press drops its ball, the drag moves nothing.
    mEngine->QueueInput(engine::InputEventType::Press, kTable);
    mEngine->RunFrame(kFrame);
    mEngine->QueueInput(engine::InputEventType::Drag, kTable + engine::Vector2(-10.0f, 0.0f));
    mEngine->RunFrame(kFrame);
    mEngine->QueueInput(engine::InputEventType::Release, kTable + engine::Vector2(-10.0f, 0.0f));
    // Handles the release and also outlasts the drop lock, so the next press can drop its ball.
    RunFor(0.5);
    EXPECT_FALSE(mInput->ifMove);
    EXPECT_EQ(CameraX(), 0.0f);
    EXPECT_EQ(Dropped(), 1u);

    // Fifteen pixels towards the left edge: a pan to the wheel; the finger held on drops no more balls.
    mEngine->QueueInput(engine::InputEventType::Press, kTable);
    mEngine->RunFrame(kFrame);
    mEngine->QueueInput(engine::InputEventType::Drag, kTable + engine::Vector2(-15.0f, 0.0f));
    mEngine->RunFrame(kFrame);
    EXPECT_TRUE(mInput->ifMove);
    EXPECT_TRUE(mInput->ifMoveLeft);
    EXPECT_EQ(mInput->currentVector, slideVector::left);
    // Held for a whole second, which without the pan would drop three balls as in the test above.
    // The total of 2 below is one ball for each press.
    RunFor(1.0);
    // The pan comes to lie beyond kRightViewX and not exactly on it, so only the side is checked.
    EXPECT_LT(CameraX(), KestalInputController::kRightViewX);
    EXPECT_EQ(Dropped(), 2u);
    mEngine->QueueInput(engine::InputEventType::Release, kTable + engine::Vector2(-15.0f, 0.0f));
    RunFor(0.5);
    EXPECT_EQ(mInput->currentVector, slideVector::nullVector);

    // Back towards the right edge: the pan returns and rests at the table view.
    mEngine->QueueInput(engine::InputEventType::Press, kTable);
    mEngine->RunFrame(kFrame);
    // Drag and release arrive in the same frame: the pan, once started, goes on without the
    // finger.
    mEngine->QueueInput(engine::InputEventType::Drag, kTable + engine::Vector2(20.0f, 0.0f));
    mEngine->QueueInput(engine::InputEventType::Release, kTable + engine::Vector2(20.0f, 0.0f));
    RunFor(1.0);
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    EXPECT_FALSE(mInput->ifMoveLeft);
}

TEST_F(DropInputTest, CameraMovesByItselfCannotBeTurnedBackAndDoNothingAtTheirGoal) {
    // Already at the table: nothing to do.
    mInput->MoveTOLeftScene();
    EXPECT_FALSE(mInput->ifMove);

    // Launches a big ball at the wheel and sends the camera there.
    mInput->CreateRightSceneBigBall();
    RunFor(1.0);
    EXPECT_LT(CameraX(), KestalInputController::kRightViewX);
    mInput->MoveTOLeftScene();
    // The way back begins exactly at kRightViewX, even though the camera stood beyond it a moment
    // before.
    EXPECT_FLOAT_EQ(CameraX(), KestalInputController::kRightViewX);
    // Stops in the middle of the return, the only time at which a launch could turn the camera
    // round.
    RunFor(0.2);
    // A wheel ball launched while the camera returns by itself does not turn it back.
    const size_t bigBalls = GameData::bigBallList.size();
    EXPECT_TRUE(mInput->CreateRightSceneBigBall());
    EXPECT_EQ(GameData::bigBallList.size(), bigBalls + 1);
    EXPECT_FALSE(mInput->ifMoveLeft);
    RunFor(1.0);
    // A move that runs by itself ends past zero, unlike the swipe above, which rests on it.
    EXPECT_GT(CameraX(), 0.0f);
    EXPECT_FALSE(mInput->ifAutoMove);
}

TEST_F(DropInputTest, RecoveryGivesABallEveryFiveMinutesUntilFortyThenStops) {
    // Started at the first frame with 100 balls: not running.
    EXPECT_FALSE(mInput->recoverBall);

    // Two short of the limit, so the test sees one ball that leaves recovery running and one that
    // ends it.
    mNumbers->NormalBallCount(38);
    mInput->CheckRecoverBall();
    EXPECT_TRUE(mInput->recoverBall);
    mEngine->RunFrame(kFrame); // the first tick comes at once
    EXPECT_EQ(mInput->recoverBallTime, 299);
    // Frames of a quarter second keep these long spans cheap to run. The 298 ticks in this one
    // bring 299 down to 1, so the ball is still a tick away.
    mEngine->RunFor(298.5, 0.25f);
    EXPECT_EQ(mNumbers->NormalBallCount(), 38);
    mEngine->RunFor(1.0, 0.25f);
    EXPECT_EQ(mNumbers->NormalBallCount(), 39);
    // The counter is full again as soon as a ball is given, ready for the next five minutes.
    EXPECT_EQ(mInput->recoverBallTime, 300);
    mEngine->RunFor(300.0, 0.25f);
    EXPECT_EQ(mNumbers->NormalBallCount(), 40);
    EXPECT_FALSE(mInput->recoverBall);
    EXPECT_FALSE(mInput->IsRepeating("UpdateRecover"));
    // Longer than one full period, so a recovery still running would have given a 41st ball.
    mEngine->RunFor(301.0, 0.25f);
    EXPECT_EQ(mNumbers->NormalBallCount(), 40);
}

} // namespace
