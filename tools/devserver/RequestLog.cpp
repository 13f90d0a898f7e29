#include "tools/devserver/RequestLog.h"

#include "engine/base/Log.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace devserver {
namespace {

// The request a serving thread is on: cpp-httplib runs a request's handlers and its logger on one thread.
struct CurrentRequest {
    std::chrono::steady_clock::time_point start;
    bool dropped = false;
};
thread_local CurrentRequest tCurrent;

// Paths arrive URL-decoded: control characters would let a request write lines of its own into the log.
std::string Printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text;
}

std::string Line(const httplib::Request& request, const std::string& status) {
    const auto elapsed = std::chrono::steady_clock::now() - tCurrent.start;
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", std::chrono::duration<double, std::milli>(elapsed).count());
    return "devserver: " + Printable(request.method) + " " + Printable(request.path) + " " + status + " " +
           ms + " ms";
}

} // namespace

void RequestLog::Begin(const httplib::Request& request) {
    tCurrent = {std::chrono::steady_clock::now(), false};
    std::lock_guard lock(mMutex);
    if (mCounts.size() < kMaxPaths || mCounts.contains(request.path)) {
        ++mCounts[request.path];
    }
}

void RequestLog::End(const httplib::Request& request, const httplib::Response& response) {
    if (!tCurrent.dropped) {
        engine::Log::Info(Line(request, std::to_string(response.status)));
    }
}

void RequestLog::Dropped(const httplib::Request& request) {
    tCurrent.dropped = true;
    engine::Log::Info(Line(request, "dropped"));
}

int RequestLog::Count(const std::string& path) const {
    std::lock_guard lock(mMutex);
    const auto it = mCounts.find(path);
    return it != mCounts.end() ? it->second : 0;
}

std::map<std::string, int> RequestLog::Counts() const {
    std::lock_guard lock(mMutex);
    return mCounts;
}

} // namespace devserver
