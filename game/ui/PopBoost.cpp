/*
 * Grants boost mode from an advert popup and reminds the player of the boost button with a
 * pointing hand. The hand belongs to PopManager; a repeating check turns it on, and opening the
 * popup turns it off.
 */
#include "game/ui/PopBoost.h"

#include "engine/core/SceneObject.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/BoostManager.h"
#include "game/table/EventConst.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"

#include <string>

namespace {

// Null when there is no game screen or no hand, so callers must check the result.
engine::SceneObject* BoostHand() {
    PopManager* pop = Velmoor::popManager.Get();
    return pop != nullptr ? pop->skeleton_boost_hand.Get() : nullptr;
}

} // namespace

void PopBoost::Awake() {
    ADPop::Awake();
    videoType = std::string(EventConst::Boost);
    // Started once here and not cancelled in this class; the check itself decides on each run
    // whether the hand is due.
    Repeat(std::string(kBoostHandCheck), kBoostHandEvery, kBoostHandEvery, [this] { BoostHandCheck(); });
}

void PopBoost::PlayInAnim() {
    if (engine::SceneObject* hand = BoostHand()) {
        hand->SetActive(false);
    }
    ADPop::PlayInAnim();
}

void PopBoost::BuySuccess() {
    ADPop::BuySuccess();
    GrantAfterDelay([] { BoostManager::Instance().TiggerMoveRecoveryRegion(); });
}

void PopBoost::PlayVideoReceivedReward() {
    ADPop::PlayVideoReceivedReward();
    GrantAfterDelay([] { BoostManager::Instance().TiggerMoveRecoveryRegion(); });
}

void PopBoost::BoostHandCheck() {
    // The count must exceed fingerShow: with 20 configured, the hand stays away at 20 balls and
    // may show from 21.
    if (GameData::BoostTigger || GameData::dropNormalBallCount <= ConfigData::Instance().fingerShow) {
        return;
    }
    if (engine::SceneObject* hand = BoostHand()) {
        hand->SetActive(true);
    }
}
