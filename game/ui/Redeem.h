#pragma once

#include "game/ui/EffTipsAnim.h"

#include <string>

/// The redemption popup on "pop_redeem": the three balances' redemption targets and cash values, and one
/// button per balance that opens the redemption page in the device's browser with that balance and its
/// target in the address (the page decides whether the balance is enough). Closing it offers the welcome
/// gift until that has been claimed.
class Redeem : public engine::ComponentOf<Redeem, EffTipsAnim> {
public:
    /// The popup base's creation step, then the labels and buttons.
    void Awake() override;
    /// The base out-animation; then, while "firstGive" is not stored, the welcome gift.
    void PlayOutAnim() override;

    /// Opens GameData::applicationJumpUrl followed by RateExchangeQuery in the device's browser.
    void OnRateExchange(int curValue, int totalValue, int exchangeNum, int type);
    /// "value=...&total=...&dollar=...&type=...": for dollars (type 1) the balance, at most 199.99, and the
    /// target's whole dollars, both with two decimals; for the other types plain integers.
    static std::string RateExchangeQuery(int curValue, int totalValue, int exchangeNum, int type);

private:
    /// "btn_redeem_zodiac": closes this popup and opens the zodiac panel.
    void OnZodiacClick();
};
