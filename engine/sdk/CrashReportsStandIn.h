#pragma once

#include "engine/sdk/CrashReports.h"
#include "engine/sdk/SdkStandIn.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

/// The desktop stand-in of the crash-report service. Once started with an app id and its exception
/// handler enabled, every error line of the engine log is "reported": appended as a JSON line ({"time",
/// "appId", "error"}) to "sdk/crash_reports.jsonl" of the data directory, the way the real service
/// collects logged exceptions. Main thread only, except the reporting, which follows the log from any
/// thread.
class CrashReportsStandIn : public CrashReports, public SdkStandIn {
public:
    explicit CrashReportsStandIn(Engine& engine);
    /// Stops following the log.
    ~CrashReportsStandIn() override;

    void InitWithAppId(std::string_view appId) override;
    void EnableExceptionHandler() override;

    bool Initialised() const { return !mAppId.empty(); }
    const std::string& AppId() const { return mAppId; }
    bool ExceptionHandlerEnabled() const { return mListener != 0; }

private:
    /// What the log listener writes to; shared so that a line logged while the stand-in goes away is
    /// still safe.
    struct Sink {
        std::mutex mutex;
        std::string path;
        std::string appId;
    };

    std::string mAppId;
    std::shared_ptr<Sink> mSink = std::make_shared<Sink>();
    int mListener = 0;
};

} // namespace engine
