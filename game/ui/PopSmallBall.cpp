/*
 * Offers extra balls while GameData::surplusAddBallCount is above 0 and grants them once the
 * reward is earned. PlayInAnim reads the count at each opening to write the text and to choose
 * between the button and the notice. BuySuccess and PlayVideoReceivedReward both run the base step
 * first and then the shared GrantBalls, which acts at once, without a delay.
 */
#include "game/ui/PopSmallBall.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/EventConst.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"

#include <string>

namespace {

void HideSphereHand() {
    if (PopManager* pop = Velmoor::popManager.Get()) {
        engine::SetActive(pop->skeleton_sphere_hand, false);
    }
}

} // namespace

void PopSmallBall::Awake() {
    ADPop::Awake();
    videoType = std::string(EventConst::RecoverBall);
    if (engine::SceneObject* remaining = Object().FindChild("txt_remaining")) {
        txt_remaining = remaining->GetComponent<engine::Text>();
    }
    nextTime = Object().FindChild("nextTime");
    adBtn = Object().FindChild("adBtn");
}

void PopSmallBall::PlayInAnim() {
    ADPop::PlayInAnim();
    if (engine::Text* text = txt_remaining.Get()) {
        text->SetText("REMAINING:" + std::to_string(GameData::surplusAddBallCount));
    }
    // A count of 2 shows REMAINING:2 with the button; a count of 0 shows REMAINING:0 with the
    // notice.
    const bool spent = GameData::surplusAddBallCount <= 0;
    engine::SetActive(nextTime, spent);
    engine::SetActive(adBtn, !spent);
    HideSphereHand();
}

void PopSmallBall::BuySuccess() {
    ADPop::BuySuccess();
    GrantBalls();
}

void PopSmallBall::PlayVideoReceivedReward() {
    ADPop::PlayVideoReceivedReward();
    GrantBalls();
}

void PopSmallBall::GrantBalls() {
    HideSphereHand();
    if (PopManager* pop = Velmoor::popManager.Get()) {
        pop->AddSphere();
    }
    if (ModelNumberManager* numbers = Velmoor::modelNumberManager.Get()) {
        numbers->NormalBallCount(numbers->NormalBallCount() + GameConstData::AddBall);
    }
    // The text on the popup follows only at the next opening, as PlayInAnim alone writes it.
    GameSaveData::Instance().UseSurplusAddBall();
}
