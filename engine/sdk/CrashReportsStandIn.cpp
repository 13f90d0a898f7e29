/*
 * Follows the engine log and appends its error lines to a report file. InitWithAppId needs a
 * non-empty id and must come before EnableExceptionHandler, which registers one log listener that
 * the destructor removes. The listener works only on the mutex-guarded Sink, as lines may arrive
 * on other threads.
 */
#include "engine/sdk/CrashReportsStandIn.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {
constexpr std::string_view kReportsFile = "crash_reports.jsonl";
} // namespace

CrashReportsStandIn::CrashReportsStandIn(Engine& engine) : SdkStandIn(engine) {}

CrashReportsStandIn::~CrashReportsStandIn() {
    if (mListener != 0) {
        Log::RemoveListener(mListener);
    }
}

void CrashReportsStandIn::InitWithAppId(std::string_view appId) {
    Record("InitWithAppId", std::string(appId));
    if (appId.empty()) {
        Log::Error("crash reports: no app id given; the service stays off");
        return;
    }
    mAppId = std::string(appId);
    Log::Info("crash reports: started for app " + mAppId);
}

void CrashReportsStandIn::EnableExceptionHandler() {
    Record("EnableExceptionHandler");
    if (mAppId.empty()) {
        Log::Warning("crash reports: the exception handler needs a started service; not enabled");
        return;
    }
    // A second listener would write each error twice, and the first one's id would be lost to the
    // destructor.
    if (mListener != 0) {
        return;
    }
    const std::string path = DataFile(kReportsFile);
    if (path.empty()) {
        Log::Info("crash reports: no data directory; errors are not kept");
    } else {
        std::error_code ec;
        // With ec given, a failure to make the directory does not throw.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    }
    {
        // The sink is filled before the listener exists, so the first error already finds its path
        // and app id.
        std::lock_guard lock(mSink->mutex);
        mSink->path = path;
        mSink->appId = mAppId;
    }
    // The listener may run on any thread and must not log itself.
    mListener = Log::AddListener([sink = mSink](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error) {
            return;
        }
        std::lock_guard lock(sink->mutex);
        // Without a data directory the listener stays registered but writes nothing.
        if (sink->path.empty()) {
            return;
        }
        nlohmann::ordered_json report;
        report["time"] = UtcText(NowMillis());
        report["appId"] = sink->appId;
        report["error"] = std::string(line);
        // Opened anew for each error, so the line is flushed when the stream closes at the end of
        // the call.
        std::ofstream out(sink->path, std::ios::binary | std::ios::app);
        out << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    });
}

} // namespace engine
