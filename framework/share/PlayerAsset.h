#pragma once

#include <cstdint>
#include <string>

namespace Corvane::Share {

/// Kinds of balance the marketing platform redeems.
enum class PlayerAssetCode : int32_t {
    Token = 1001,
    Coin = 1002,
};

/// One balance as the marketing platform reads it: every field is text, serialised in the order code,
/// value, reward, targetValue.
class PlayerAsset {
public:
    /// "01" for Coin, "02" for every other code.
    std::string code;
    /// Coin: the float's default text; others: two decimals.
    std::string value;
    /// Coin: the float's default text; others: no decimals.
    std::string reward;
    /// No decimals.
    std::string targetValue;

    PlayerAsset() = default;
    /// Formats the three amounts for the code. Fixed-point forms round the float's 7 significant digits,
    /// halves away from zero (2.675 gives "2.68", 0.5 with no decimals gives "1").
    PlayerAsset(PlayerAssetCode pCode, float pValue, float pReward, float pTargetValue);

    bool operator==(const PlayerAsset&) const = default;

    /// The float's default text: up to 7 significant digits, exponent form ("1E+07") from 10^7 and below
    /// 10^-4, "0" for either zero.
    static std::string DefaultText(float pValue);
    /// The float with exactly pDecimals decimals (0 or more).
    static std::string FixedText(float pValue, int pDecimals);
};

} // namespace Corvane::Share
