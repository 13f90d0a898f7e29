#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

/// What a request under a faulty path gets instead of its answer.
enum class FaultKind {
    None,
    /// HTTP 500 with a plain-text body.
    ServerError,
    /// HTTP 200 with a body that is not JSON.
    Garbage,
    /// The real answer, after `delaySeconds`.
    Slow,
    /// The connection closes without an answer (a refused request).
    Drop,
    /// The head and half of a body arrive, then the connection closes.
    Reset,
    /// No answer until the server stops or the client gives up (at most kMaxDelaySeconds), then the
    /// connection closes.
    Stall,
    /// HTTP 200 with JSON cut off in the middle.
    Truncated,
    /// HTTP 200 with a kHugeBodyBytes JSON body.
    Huge,
    /// HTTP 302 to an ftp:// address.
    Redirect,
    /// HTTP 200 with a body sent one byte every kTrickleSeconds.
    Trickle,
};

struct Fault {
    FaultKind kind = FaultKind::None;
    /// Seconds a Slow fault holds the answer back.
    double delaySeconds = 0;
};

/// What playing a fault did to a request.
enum class FaultOutcome {
    /// No fault, or a Slow one that has waited: the request goes on to its handler.
    Pass,
    /// The fault's answer is in the response.
    Answered,
    /// The connection was shut down; whatever is written to it is lost.
    Dropped,
};

/// Faults by path prefix, played on the requests that fall under them (the longest prefix wins). Safe to
/// use from any thread.
class FaultInjector {
public:
    /// Longest delay a Slow fault may have, in seconds.
    static constexpr double kMaxDelaySeconds = 600;
    /// Size of a Huge fault's body.
    static constexpr size_t kHugeBodyBytes = 50 * 1024 * 1024;
    /// Seconds between two bytes of a Trickle fault.
    static constexpr double kTrickleSeconds = 0.1;

    /// Sets the fault of every path that starts with `pathPrefix`; kind None clears it. The delay is
    /// clamped to [0, kMaxDelaySeconds].
    void Set(std::string pathPrefix, Fault fault);
    void Clear();
    /// The fault a request for `path` gets (kind None for none).
    Fault Find(std::string_view path) const;
    /// The faults set, by prefix.
    std::map<std::string, Fault> List() const;

    /// Plays the fault of the request's path. A Slow fault waits here (at most until Release) and passes; a
    /// Stall waits as long and drops. The bodies of Reset, Huge and Trickle are written later, by
    /// cpp-httplib.
    FaultOutcome Apply(const httplib::Request& request, httplib::Response& response);
    /// Ends the waits of Slow, Stall and Trickle faults, now and from now on (the server is stopping).
    void Release();
    /// Lets Slow faults wait again (the server starts).
    void Rearm();

    /// "None", "ServerError", "Garbage", "Slow", "Drop", "Reset", "Stall", "Truncated", "Huge", "Redirect",
    /// "Trickle".
    static const char* KindName(FaultKind kind);
    /// The kind of that name; false when there is none.
    static bool KindFromName(std::string_view name, FaultKind& kind);
    /// The kind of a --fault word: refuse, reset, stall, 500, truncated, not-json, huge, redirect, trickle;
    /// false when there is none.
    static bool KindFromOption(std::string_view word, FaultKind& kind);
    /// The --fault words, separated by '|'.
    static std::string OptionWords();

private:
    /// Waits `seconds` or until Release; true when released.
    bool Wait(double seconds);

    mutable std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
    std::map<std::string, Fault, std::less<>> mFaults;
};

} // namespace devserver
