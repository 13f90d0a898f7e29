#pragma once

#include <cstdint>

namespace Corvane {

/// What happened during one show, as bit flags gathered from the network's events.
enum class AdShowResult : int32_t {
    None = 0,
    Expire = 1,
    Shown = 2,
    Clicked = 4,
    FailedToPlay = 8,
    ReceivedReward = 16,
    Closed = 32,
    Impression = 64,
    Failure = 128,
    NoPurchase = 256,
};

constexpr AdShowResult operator|(AdShowResult a, AdShowResult b) {
    return static_cast<AdShowResult>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr AdShowResult& operator|=(AdShowResult& a, AdShowResult b) {
    return a = a | b;
}
/// Whether every flag of pFlags is set in pResult.
constexpr bool HasFlag(AdShowResult pResult, AdShowResult pFlags) {
    return (static_cast<int32_t>(pResult) & static_cast<int32_t>(pFlags)) == static_cast<int32_t>(pFlags);
}

} // namespace Corvane
