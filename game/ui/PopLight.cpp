/*
 * Grants a party-time lamp from an advert popup and starts the wait shown on the light button. The
 * lamp comes from PartyTimeManager, the count-down from PopManager::TiggerLight.
 */
#include "game/ui/PopLight.h"

#include "engine/core/SceneObject.h"
#include "game/table/EventConst.h"
#include "game/table/PartyTimeManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"

#include <string>

namespace {

void LightOneMore() {
    PartyTimeManager::Instance().TiggerPartyTimeLight();
    // Looked up when the grant runs and not when it is scheduled, since the delay lies between the
    // two.
    if (PopManager* pop = Velmoor::popManager.Get()) {
        pop->TiggerLight();
    }
}

} // namespace

void PopLight::Awake() {
    ADPop::Awake();
    videoType = std::string(EventConst::Light);
}

void PopLight::PlayInAnim() {
    if (PopManager* pop = Velmoor::popManager.Get()) {
        // The hint has done its work once the popup opens.
        engine::SetActive(pop->skeleton_light_hand, false);
    }
    ADPop::PlayInAnim();
}

void PopLight::BuySuccess() {
    ADPop::BuySuccess();
    GrantAfterDelay(LightOneMore);
}

void PopLight::PlayVideoReceivedReward() {
    ADPop::PlayVideoReceivedReward();
    GrantAfterDelay(LightOneMore);
}
