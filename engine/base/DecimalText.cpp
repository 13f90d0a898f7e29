#include "engine/base/DecimalText.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

template <class Number> std::optional<Number> Whole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars takes no "+", no spaces and no base prefix: what is left is exactly decimal digits.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<uint64_t> DecimalText::Unsigned(std::string_view text) {
    return Whole<uint64_t>(text);
}

std::optional<int> DecimalText::Int(std::string_view text) {
    return Whole<int>(text);
}

std::optional<double> DecimalText::Real(std::string_view text) {
    const std::optional<double> value = Whole<double>(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace engine
