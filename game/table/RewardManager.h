#pragma once

#include <vector>

/// Pays the hand of a finished slot spin: three equal codes win by code (balances through the popup
/// manager, ball sprays and a zodiac ball through the game events, or jackpot time); a loss outside party
/// time offers another spin at most every second time. Holds no state. A lazily created process-wide
/// instance; main thread only.
class RewardManager {
public:
    /// The process-wide instance, created on first use.
    static RewardManager& Instance();

    /// Pays `hand`, the reels' symbol codes in reel order; a hand of fewer than three codes pays nothing
    /// and makes no offer.
    void AwardData(const std::vector<int>& hand);

private:
    RewardManager() = default;
};
