/*
 * Grants a replay of party time as the reward of an advert popup. Both reward paths run the base
 * step first, then hand the same PartyTimeAgain callback to GrantAfterDelay.
 */
#include "game/ui/PopAgainPartyTime.h"

#include "game/state/GameData.h"
#include "game/table/EventConst.h"
#include "game/table/PartyTimeManager.h"

#include <string>

namespace {

void PartyTimeAgain() {
    PartyTimeManager::Instance().TiggerPartyTime();
    // Marks the replay so that its own end offers no further one.
    GameData::PartytimeAgain = true;
}

} // namespace

void PopAgainPartyTime::Awake() {
    ADPop::Awake();
    videoType = std::string(EventConst::PartyTime);
}

void PopAgainPartyTime::BuySuccess() {
    ADPop::BuySuccess();
    // Set before GrantAfterDelay, so that the grant waits this popup's time and not the one
    // delayTime held before.
    delayTime = kPartyTimeDelay;
    GrantAfterDelay(PartyTimeAgain);
}

void PopAgainPartyTime::PlayVideoReceivedReward() {
    ADPop::PlayVideoReceivedReward();
    delayTime = kPartyTimeDelay;
    GrantAfterDelay(PartyTimeAgain);
}
