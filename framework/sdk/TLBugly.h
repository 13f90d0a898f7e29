#pragma once

namespace Corvane {

/// The framework's wrapper of the crash-report SDK (engine::CrashReports). Static; main thread only.
class TLBugly {
public:
    /// Starts the SDK with the TBugly row's app id and enables its exception handler; a failure (no SDK
    /// configuration, no row) is logged with TLogger::LogEx.
    static void Init();
};

} // namespace Corvane
