#pragma once

#include <map>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

/// Counts requests by path and writes one log line per request: method, path, status and milliseconds.
/// Begin and End of one request run on the same serving thread. Safe to use from any thread.
class RequestLog {
public:
    /// Most distinct paths counted; requests for further paths are logged but not counted, so a client
    /// walking random paths cannot grow the table without end.
    static constexpr size_t kMaxPaths = 4096;

    /// Counts the request and starts its clock.
    void Begin(const httplib::Request& request);
    /// Writes the request's line with the answer's status.
    void End(const httplib::Request& request, const httplib::Response& response);
    /// Writes the line of a request whose connection was dropped; End then stays silent for it.
    void Dropped(const httplib::Request& request);

    /// Requests for exactly this path (without query) since the server was made.
    int Count(const std::string& path) const;
    std::map<std::string, int> Counts() const;

private:
    mutable std::mutex mMutex;
    std::map<std::string, int> mCounts;
};

} // namespace devserver
