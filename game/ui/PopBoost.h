#pragma once

#include "game/ui/ADPop.h"

#include <string_view>

/// The boost popup ("pop_boost", opened from "btn_boost"): an advert starts boost mode a second after
/// the popup closes. Every minute, while boost mode is off and the player has dropped more balls than
/// ConfigData::fingerShow, the hand "skeleton_boost_hand" points at the boost button.
class PopBoost : public engine::ComponentOf<PopBoost, ADPop> {
public:
    /// Repeating-call name of the hand hint check.
    static constexpr std::string_view kBoostHandCheck = "BoostHandCheck";
    /// Seconds between two hand hint checks (the first comes after one such wait).
    static constexpr double kBoostHandEvery = 60.0;

    /// The advert popup's creation step, sets "boost_" and starts the hand hint check.
    void Awake() override;
    /// Hides the hand hint, then opens as every advert popup does.
    void PlayInAnim() override;
    /// Starts boost mode (as after an advert).
    void BuySuccess() override;
    /// Closes the popup and starts boost mode after delayTime.
    void PlayVideoReceivedReward() override;

private:
    /// Shows "skeleton_boost_hand" when boost mode is off and enough balls were dropped.
    void BoostHandCheck();
};
