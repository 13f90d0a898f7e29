#pragma once

/// One balance of the marketing payload: its kind, amount and redemption terms.
struct Assets {
    /// Balance kind: 0 lottery, 1 dollar, 2 GC.
    int code = 0;
    /// The balance of that kind (cents for dollars).
    int value = 0;
    /// Redeem count of that kind (configuration "redeemCount").
    int targetValue = 0;
    /// Redeem cash of that kind (configuration "redeemCash").
    int award = 0;
};
