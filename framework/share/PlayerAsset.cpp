/*
 * Turns float amounts into the texts of a balance record, choosing the format by asset code. The
 * constructor picks between two formatters: one leaves the notation to printf, the other rounds
 * and places the decimal point itself on a string of digits. Both hand NaN and the infinities to a
 * shared check first.
 */
#include "framework/share/PlayerAsset.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Corvane::Share {

namespace {

// Texts of the values that have no digits.
const char* SpecialText(float pValue) {
    if (std::isnan(pValue)) {
        return "NaN";
    }
    if (std::isinf(pValue)) {
        return pValue > 0 ? "Infinity" : "-Infinity";
    }
    return nullptr;
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    // Carries from the last digit: "129" becomes "130", "999" becomes "1000", and an empty string
    // becomes "1".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

PlayerAsset::PlayerAsset(PlayerAssetCode pCode, float pValue, float pReward, float pTargetValue)
    : code(pCode == PlayerAssetCode::Coin ? "01" : "02"),
      value(pCode == PlayerAssetCode::Coin ? DefaultText(pValue) : FixedText(pValue, 2)),
      reward(pCode == PlayerAssetCode::Coin ? DefaultText(pReward) : FixedText(pReward, 0)),
      targetValue(FixedText(pTargetValue, 0)) {}

std::string PlayerAsset::DefaultText(float pValue) {
    if (const char* special = SpecialText(pValue)) {
        return special;
    }
    // Negative zero also compares equal here; printf would write it as "-0".
    if (pValue == 0.0f) {
        return "0";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(pValue));
    return buffer;
}

std::string PlayerAsset::FixedText(float pValue, int pDecimals) {
    if (const char* special = SpecialText(pValue)) {
        return special;
    }
    if (pDecimals < 0) {
        pDecimals = 0;
    }
    // The float's 7 significant digits d0..d6 and the power of ten of d0.
    char buffer[32];
    // The layout is fixed, so 2.675 gives "2.675000e+00": one digit, the point, six digits, then
    // the signed exponent from index 9.
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(pValue)));
    const std::string_view text(buffer);
    const std::string significant = std::string(text.substr(0, 1)) + std::string(text.substr(2, 6));
    const int exponent = std::atoi(buffer + 9);

    // The digits of round(|value| * 10^decimals), halves away from zero.
    const int keep = exponent + 1 + pDecimals;
    // For 2.675 with two decimals keep is 3: "267" stays and the next digit, 5, raises it to
    // "268". For 0.5 without decimals keep is 0 and the empty string is raised to "1". A negative
    // keep leaves it empty, which counts as zero.
    std::string scaled;
    if (keep >= static_cast<int>(significant.size())) {
        scaled = significant + std::string(static_cast<size_t>(keep) - significant.size(), '0');
    } else if (keep >= 0) {
        scaled = significant.substr(0, static_cast<size_t>(keep));
        if (significant[static_cast<size_t>(keep)] >= '5') {
            Increment(scaled);
        }
    }
    const size_t firstDigit = scaled.find_first_not_of('0');
    const bool isZero = firstDigit == std::string::npos;
    scaled = isZero ? "0" : scaled.substr(firstDigit);
    // Leaves at least one digit before the point: 0.05 with two decimals has "5", padded to "005"
    // and written "0.05".
    if (scaled.size() <= static_cast<size_t>(pDecimals)) {
        scaled.insert(0, static_cast<size_t>(pDecimals) + 1 - scaled.size(), '0');
    }
    // A value that rounds to zero loses its sign: -0.001 with two decimals gives "0.00".
    std::string result = (pValue < 0 && !isZero) ? "-" : "";
    result += scaled.substr(0, scaled.size() - static_cast<size_t>(pDecimals));
    if (pDecimals > 0) {
        result += '.';
        result += scaled.substr(scaled.size() - static_cast<size_t>(pDecimals));
    }
    return result;
}

} // namespace Corvane::Share
