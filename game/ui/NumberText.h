#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The number formats of the game screen's texts.
namespace NumberText {

/// The shortest fixed-point text that reads back as `value` (30 -> "30", 2.5 -> "2.5"); "0" for a value
/// that is not finite.
std::string General(double value);
/// `value` with two decimals (12.34); "0.00" for a value that is not finite.
std::string TwoDecimals(double value);
/// The number a text shows (surrounding spaces allowed), or nullopt when it holds anything else.
std::optional<double> Parse(std::string_view text);

} // namespace NumberText
