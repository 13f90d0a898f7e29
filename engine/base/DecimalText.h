#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Numbers written by people (command lines, settings): plain decimal text only, the whole text used.
/// Unlike strtoull or stod it takes no sign on an unsigned value, no base prefix, no exponent and no
/// surrounding space, and it never rounds: a value that does not fit is refused.
class DecimalText {
public:
    /// A whole number of 0 … 2^64 - 1 in decimal digits.
    static std::optional<uint64_t> Unsigned(std::string_view text);
    /// A whole number of int's range, with an optional leading "-".
    static std::optional<int> Int(std::string_view text);
    /// A finite real number ("2", "0.05", "1e3"); nothing for "nan", "inf" or trailing text.
    static std::optional<double> Real(std::string_view text);
};

} // namespace engine
