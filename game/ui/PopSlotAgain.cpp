/*
 * Both reward paths run the base step first and then pass the same SpinAgain to GrantAfterDelay,
 * so the spin does not start at once.
 */
#include "game/ui/PopSlotAgain.h"

#include "game/table/BallTriggerAwardManager.h"
#include "game/table/EventConst.h"
#include "game/table/Velmoor.h"

#include <string>

namespace {

// Holds no reference to the popup; the award manager is looked up when this runs.
void SpinAgain() {
    if (BallTriggerAwardManager* awards = Velmoor::ballTriggerAwardManager.get()) {
        awards->SlotsTriggers();
    }
}

} // namespace

void PopSlotAgain::Awake() {
    ADPop::Awake();
    videoType = std::string(EventConst::SlotsAgain);
}

void PopSlotAgain::BuySuccess() {
    ADPop::BuySuccess();
    GrantAfterDelay(SpinAgain);
}

void PopSlotAgain::PlayVideoReceivedReward() {
    ADPop::PlayVideoReceivedReward();
    GrantAfterDelay(SpinAgain);
}
