#pragma once

#include "game/ui/ADPop.h"

/// The party-time light popup ("pop_light", opened from "btn_light"): an advert lights one more
/// party-time lamp a second after the popup closes and starts the light count-down.
class PopLight : public engine::ComponentOf<PopLight, ADPop> {
public:
    /// The advert popup's creation step, then sets "light_".
    void Awake() override;
    /// Hides "skeleton_light_hand", then opens as every advert popup does.
    void PlayInAnim() override;
    /// Lights the lamp (as after an advert).
    void BuySuccess() override;
    /// Closes the popup and, after delayTime, lights one more lamp and starts the light count-down.
    void PlayVideoReceivedReward() override;
};
