#pragma once

#include "game/ui/ADPop.h"

/// The second-spin popup ("pop_slotAgain", opened after a slot result without a win): an advert owes one
/// more slot spin a second after the popup closes.
class PopSlotAgain : public engine::ComponentOf<PopSlotAgain, ADPop> {
public:
    /// The advert popup's creation step, then sets "slot_again_".
    void Awake() override;
    /// Owes the spin (as after an advert).
    void BuySuccess() override;
    /// Closes the popup and owes one more slot spin after delayTime.
    void PlayVideoReceivedReward() override;
};
