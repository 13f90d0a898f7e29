#include "game/table/BoostManager.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"

#include <charconv>
#include <string>

namespace {

/// The shortest decimal text that reads back as `seconds` ("30", "29", "2.5").
std::string ShortestText(float seconds) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, seconds);
    return std::string(text, result.ptr);
}

} // namespace

BoostManager& BoostManager::Instance() {
    static BoostManager instance;
    return instance;
}

void BoostManager::BoostInit(engine::Handle<engine::SceneObject> left,
                             engine::Handle<engine::SceneObject> right,
                             engine::Handle<engine::SceneObject> collider) {
    leftTransform = left;
    rightTransform = right;
    boostCollider = collider;
}

void BoostManager::TiggerMoveRecoveryRegion() {
    curTime = GameConstData::BoostTime;
    curMaskTime = GameConstData::BoostTime;
    // A boost started again while it runs only refills its time: the running timer counts it down, and a
    // second one would halve the boost the player watched an advert for.
    if (!GameData::BoostTigger) {
        GameData::BoostStart = true;
    }
    GameData::BoostTigger = true;
    MovePieces(initLeftBoostTransformX, initRightBoostTransformX, kBoostColliderScaleX);
    if (PopManager* popManager = Velmoor::popManager.Get()) {
        popManager->GameUIDownTime(popManager->boostTimeDown, popManager->boostTimeDownText, true,
                                   GameConstData::BoostTime);
    } else {
        engine::Log::Warning("BoostManager: no popup manager, the boost count-down is not shown");
    }
}

void BoostManager::CheckBoostEndState() {
    curTime -= 1.0f;
    PopManager* popManager = Velmoor::popManager.Get();
    if (curTime < 0.0f) {
        curTime = 0.0f;
        GameData::BoostTigger = false;
        MovePieces(initRecoveryLeftBoostTransformX, initRecoveryRightBoostTransformX,
                   kRecoveryColliderScaleX);
        if (popManager != nullptr) {
            popManager->GameUIDownTime(popManager->boostTimeDown, popManager->boostTimeDownText, false, 0.0f);
        }
    }
    if (popManager != nullptr && popManager->boostTimeDownText) {
        popManager->boostTimeDownText->SetText(ShortestText(curTime));
    }
}

void BoostManager::MovePieces(float leftX, float rightX, float colliderScaleX) {
    // A piece that is gone (the scene ended under a running boost) is simply not moved.
    if (engine::SceneObject* left = leftTransform.Get()) {
        engine::Tweens::MoveX(left->GetTransform(), leftX, timdDelay);
    }
    if (engine::SceneObject* right = rightTransform.Get()) {
        engine::Tweens::MoveX(right->GetTransform(), rightX, timdDelay);
    }
    if (engine::SceneObject* collider = boostCollider.Get()) {
        engine::Tweens::ScaleX(collider->GetTransform(), colliderScaleX, timdDelay);
    }
}
