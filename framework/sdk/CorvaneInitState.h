#pragma once

#include <cstdint>

namespace Corvane {

/// The start-up stages that must report before the framework's start counts as complete.
enum class CorvaneInitState : int32_t {
    Idfa = 1,
    Appsflyer = 2,
};

/// Number of members of CorvaneInitState.
inline constexpr int kCorvaneInitStateCount = 2;

} // namespace Corvane
