#pragma once

#include "game/ui/ADPop.h"

/// The second-party-time popup ("pop_partyTime", opened when a party time ends that was not itself a
/// replay): an advert starts party time again half a second after the popup closes, marked as a replay so
/// that its end offers no further one.
class PopAgainPartyTime : public engine::ComponentOf<PopAgainPartyTime, ADPop> {
public:
    /// Seconds between the reward and the new party time.
    static constexpr float kPartyTimeDelay = 0.5f;

    /// The advert popup's creation step, then sets "party_time_".
    void Awake() override;
    /// Starts the replay (as after an advert).
    void BuySuccess() override;
    /// Closes the popup and, after kPartyTimeDelay, starts party time and sets GameData::PartytimeAgain.
    void PlayVideoReceivedReward() override;
};
