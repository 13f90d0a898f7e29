/*
 * Converts between numbers and the texts that show them. Values that are not finite never get
 * through: the two formatters replace them with a zero text, and Parse rejects them.
 */
#include "game/ui/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace NumberText {

std::string General(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    // Balances shown are whole counts or cents; float precision keeps "2.5" from reading "2.4999999".
    const float shown = static_cast<float>(value);
    // Enough for a float in fixed notation, whose largest values have 39 digits before the point.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), shown, std::chars_format::fixed);
    if (ec != std::errc()) {
        return "0";
    }
    return std::string(text, end);
}

std::string TwoDecimals(double value) {
    if (!std::isfinite(value)) {
        return "0.00";
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

std::optional<double> Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and gives nullopt. The finite check
    // is needed because from_chars also reads "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace NumberText
