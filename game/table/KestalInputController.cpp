/*
 * Tells taps from sideways swipes, drops balls, pans the camera and runs ball recovery. For a
 * swipe, OnInputEvent sets the movement flags; Update does the stepping, one step a frame, and
 * clears them once the camera is past a view. CreateRightSceneBigBall and MoveTOLeftScene use the
 * same flags, with ifAutoMove set. A drop starts two routines, one that releases the drop lock and
 * one that brings up the hand hint, and then checks whether recovery is due.
 */
#include "game/table/KestalInputController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/state/ConfigData.h"
#include "game/state/Emun.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/AudioManager.h"
#include "game/table/BallManager.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/PlayLog.h"
#include "game/table/Velmoor.h"
#include "game/ui/FreeGift.h"
#include "game/ui/PopManager.h"

#include <cmath>

void KestalInputController::Start() {
    mainCamera = GetEngine().Find("Main Camera");
    if (!mainCamera) {
        engine::Log::Error("KestalInputController: no \"Main Camera\"; the camera does not pan");
    }
    CheckRecoverBall();
}

float KestalInputController::CameraX() const {
    const engine::SceneObject* camera = mainCamera.Get();
    return camera != nullptr ? camera->GetTransform().Position().x : 0.0f;
}

void KestalInputController::PlaceCamera(float x) {
    if (engine::SceneObject* camera = mainCamera.Get()) {
        camera->GetTransform().SetPosition(engine::Vector3(x, kViewY, kViewZ));
    }
}

void KestalInputController::Update() {
    engine::SceneObject* camera = mainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    engine::Transform& transform = camera->GetTransform();
    const float x = transform.Position().x;
    // A camera past either limit is stopped and left where it is: moving to the wheel in steps of
    // 0.065, it passes -2.9 on the 45th step and rests near -2.925. A new move must therefore
    // first put it back on the limit, or this check would cancel that move at once.
    if (x > kLeftViewX || x < kRightViewX) {
        ifAutoMove = false;
        ifMove = false;
        return;
    }
    if (!ifMove) {
        return;
    }
    if (ifMoveLeft) {
        transform.Translate(engine::Vector3(-(ifAutoMove ? autoSpeed : speed), 0.0f, 0.0f));
    } else if (ifAutoMove) {
        transform.Translate(engine::Vector3(autoSpeed, 0.0f, 0.0f));
    } else {
        // A pan back to the table rests at the table view until the next swipe.
        transform.Translate(engine::Vector3(speed, 0.0f, 0.0f));
        // At exactly 0 the camera is not past the limit, so ifMove stays true, and each later
        // frame steps out and is put back here until a swipe changes the direction.
        if (transform.Position().x > kLeftViewX) {
            PlaceCamera(kLeftViewX);
        }
    }
}

void KestalInputController::OnInputEvent(const engine::InputEvent& event) {
    if (!GameData::FormalStart) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (event.type == engine::InputEventType::Press) {
        lastPos = event.position;
        currentPos = event.position;
        timer = 0.0f;
        mSphereOffered = false;
    }
    if (event.type == engine::InputEventType::Release) {
        // The gesture is over: a swipe it made has been acted on, the next touch starts afresh.
        ifDrag = false;
        currentVector = slideVector::nullVector;
        return;
    }
    // A press gets here too, so a ball drops when the finger goes down, not when it lifts.
    if (event.type != engine::InputEventType::Drag) {
        if (engine.Pointer().TouchCount() > 0) {
            const engine::EventSystem* ui = engine.FindService<engine::EventSystem>();
            if (ui == nullptr || !ui->IsPointerOverUI(engine.Pointer().position)) {
                InputClick();
            }
        }
        return;
    }

    currentPos = event.position;
    timer += event.frameDelta;
    if (timer <= offsetTime) {
        return;
    }
    const float distance = std::fabs(currentPos.x - lastPos.x);
    if (currentPos.x < lastPos.x) {
        // Returning early keeps lastPos where the swipe was recognised. After a left swipe caught
        // at x 300, the finger must get to the right of 300 before a right swipe is measured.
        if (currentVector == slideVector::left) {
            return;
        }
        if (distance > kSwipePixels) {
            currentVector = slideVector::left;
            if (CameraX() > kLeftViewX) {
                PlaceCamera(kLeftViewX);
            }
            ifMove = true;
            ifDrag = true;
            ifMoveLeft = true;
        }
    } else if (currentPos.x > lastPos.x) {
        if (currentVector == slideVector::right) {
            return;
        }
        if (distance > kSwipePixels) {
            currentVector = slideVector::right;
            if (CameraX() < kRightViewX) {
                PlaceCamera(kRightViewX);
            }
            ifMove = true;
            ifDrag = true;
            ifMoveLeft = false;
        }
    }
    // The start point moves on with each evaluation, so the 14 pixels must be covered between two
    // evaluations: 15 at once is a swipe, 10 and then another 10 is not.
    lastPos = currentPos;
    timer = 0.0f;
}

void KestalInputController::InputClick() {
    if (ifDrag) {
        // A swipe was recognised in this touch: it pans, it does not drop.
        return;
    }
    if (createBallSuccess) {
        currentVector = slideVector::nullVector;
        return;
    }
    PopManager* pop = Velmoor::popManager.Get();
    ModelNumberManager* numbers = Velmoor::modelNumberManager.Get();
    if (pop != nullptr) {
        engine::SetActive(pop->skeleton_hand, false);
    }
    if (numbers == nullptr || numbers->NormalBallCount() <= 0) {
        // Several events of one touch can get here; the flag, cleared on press, lets the popup
        // open once per touch.
        if (pop != nullptr && !mSphereOffered) {
            mSphereOffered = true;
            pop->OnSphereClick();
        }
        return;
    }
    if (mShowHand) {
        StopRoutine(mShowHand);
    }
    // The routine begins with its wait, so it clears the lock well after createBallSuccess is set
    // further down.
    StartRoutine(CreateBall());
    mShowHand = StartRoutine(ShowHand());

    if (Velmoor::ballManager) {
        Velmoor::ballManager->CreateSmallBall(Emun::SmallBallDropType::MANUAL);
    }
    PlayLog::Instance().RecordDrop();
    createBallSuccess = true;
    if (!GameData::JackpotTigger) {
        numbers->NormalBallCount(numbers->NormalBallCount() - 1);
    }
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Play("drop", false);
    }
    // This comes after the ball is taken off the count, so the very drop that brings the player
    // below the limit starts recovery.
    CheckRecoverBall();
    if (!GameData::JackpotTigger) {
        GameSaveData::Instance().RequestTotalDropBall();
    }
    const int gift =
        ConfigData::Instance().CheckAddDollarState(GameData::dropNormalBallCount, GameData::DollarAmount);
    if (gift > 0 && pop != nullptr) {
        if (FreeGift* freeGift = pop->freeGift.Get()) {
            freeGift->Show(true, gift, false);
        }
    }
    currentVector = slideVector::nullVector;
}

engine::Routine KestalInputController::CreateBall() {
    co_await engine::Wait(kDropLockSeconds);
    createBallSuccess = false;
}

engine::Routine KestalInputController::ShowHand() {
    co_await engine::Wait(ConfigData::Instance().fingerTime);
    // The routine is about to end; an emptied handle keeps the next drop from trying to stop a
    // finished one.
    mShowHand = {};
    if (PopManager* pop = Velmoor::popManager.Get()) {
        engine::SetActive(pop->skeleton_hand, true);
    }
}

void KestalInputController::CheckRecoverBall() {
    const ModelNumberManager* numbers = Velmoor::modelNumberManager.Get();
    const int balls = numbers != nullptr ? numbers->NormalBallCount() : GameData::SurlusNormalBall;
    // The recoverBall flag keeps a second timer from starting, since this check runs after each
    // drop.
    if (balls < GameConstData::RecoverBallCount && !recoverBall) {
        recoverBall = true;
        recoverBallTime = GameConstData::RecoverBallTime;
        Repeat("UpdateRecover", 0.0, 1.0, [this] { UpdateRecover(); });
    }
    if (balls == GameConstData::SurplusBallShowHand &&
        GameData::dropNormalBallCount > ConfigData::Instance().fingerShow) {
        if (PopManager* pop = Velmoor::popManager.Get()) {
            engine::SetActive(pop->skeleton_sphere_hand, true);
        }
    }
}

void KestalInputController::UpdateRecover() {
    --recoverBallTime;
    if (recoverBallTime > 0) {
        return;
    }
    ModelNumberManager* numbers = Velmoor::modelNumberManager.Get();
    if (numbers == nullptr) {
        engine::Log::Error("KestalInputController: no ball display to give the recovered ball to");
        recoverBallTime = GameConstData::RecoverBallTime;
        return;
    }
    numbers->NormalBallCount(numbers->NormalBallCount() + 1);
    // If RecoverBallCount were 10, a player with 8 balls would get one, have 9 and wait another
    // full round; the next ball makes 10 and ends recovery. Clearing recoverBall then lets a later
    // drop start it again.
    if (numbers->NormalBallCount() < GameConstData::RecoverBallCount) {
        recoverBallTime = GameConstData::RecoverBallTime;
    } else {
        CancelRepeat("UpdateRecover");
        recoverBall = false;
    }
}

engine::Handle<engine::SceneObject> KestalInputController::CreateRightSceneBigBall() {
    // From x -1.0 the camera jumps back to 0 and pans from there; at -2.5 it is near enough to the
    // wheel and stays. The ball is asked for either way.
    if (!ifAutoMove && CameraX() > kPanToWheelBelowX) {
        ifMoveLeft = true;
        ifMove = true;
        ifAutoMove = true;
        PlaceCamera(kLeftViewX);
    }
    if (!Velmoor::ballManager) {
        engine::Log::Error("KestalInputController: no ball manager to create the wheel ball");
        return {};
    }
    return Velmoor::ballManager->CreateBigBall(Emun::BigBallDropType::MANUAL, kWheelBallPoint);
}

void KestalInputController::MoveTOLeftScene() {
    if (ifAutoMove || CameraX() >= kLeftViewX) {
        return;
    }
    ifMoveLeft = false;
    ifMove = true;
    ifAutoMove = true;
    PlaceCamera(kRightViewX);
}
