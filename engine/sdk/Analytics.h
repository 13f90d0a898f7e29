#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// The answer of the analytics service's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// An analytics service that logs events by name. It must have answered its dependency check with
/// Available before events are logged. Main thread only.
class Analytics {
public:
    using CheckCallback = std::function<void(DependencyStatus)>;

    virtual ~Analytics() = default;

    /// Checks (and where it can, fixes) what the service needs; `callback` runs on the main thread in a
    /// later frame with the result.
    virtual void CheckAndFixDependencies(CheckCallback callback) = 0;
    /// Logs one event without parameters.
    virtual void LogEvent(std::string_view name) = 0;
};

} // namespace engine
