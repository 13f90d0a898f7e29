#pragma once

#include <string_view>

namespace engine {

/// A crash-report service. Main thread only.
class CrashReports {
public:
    virtual ~CrashReports() = default;

    /// Starts the service for this app id.
    virtual void InitWithAppId(std::string_view appId) = 0;
    /// Reports unhandled errors from now on (needs InitWithAppId first).
    virtual void EnableExceptionHandler() = 0;
};

} // namespace engine
