#include "tools/devserver/FaultInjector.h"

#include "engine/base/Log.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace devserver {
namespace {

constexpr std::string_view kGarbage =
    "<html><body><h1>502 Bad Gateway</h1>upstream sent nonsense</body></html>";
// The game server's envelope, cut where a lost packet would leave it.
constexpr std::string_view kTruncated = R"({"code":200,"msg":"success","data":{"list":[{"id":1,"na)";
// A whole envelope, for the faults that break its delivery rather than its content.
constexpr std::string_view kEnvelope = R"({"code":200,"msg":"success","data":{}})";
// The bytes a Huge fault writes at a time.
constexpr size_t kHugeChunkBytes = 64 * 1024;
// How often a Stall looks whether its client is still there, in seconds.
constexpr double kStallPollSeconds = 0.1;
// Bytes of a Trickle's body: a minute's worth, far past any client's time-out.
constexpr size_t kTrickleBytes = 600;

// One (word, kind) pair of the --fault option.
struct OptionWord {
    std::string_view word;
    FaultKind kind;
};
constexpr OptionWord kOptionWords[] = {
    {"refuse", FaultKind::Drop},     {"reset", FaultKind::Reset},         {"stall", FaultKind::Stall},
    {"500", FaultKind::ServerError}, {"truncated", FaultKind::Truncated}, {"not-json", FaultKind::Garbage},
    {"huge", FaultKind::Huge},       {"redirect", FaultKind::Redirect},   {"trickle", FaultKind::Trickle},
};

// The port of a socket address, or -1 when it is not an internet address.
int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

// cpp-httplib does not hand its handlers the connection, so the request's socket is found by its two
// ports among the process's descriptors: the server end is the one whose own port is the request's local
// port and whose peer's port is the request's remote port (a client in this process has them the other way
// round). -1 when there is none.
int ConnectionOf(const httplib::Request& request) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
            continue;
        }
        if (PortOf(local) == request.local_port && PortOf(peer) == request.remote_port) {
            return fd;
        }
    }
    return -1;
}

// Shutting the connection down, rather than closing it, leaves the descriptor to cpp-httplib, which writes
// its answer into the dead socket (EPIPE; the serving threads block SIGPIPE) and closes it as usual.
bool ShutDownConnection(const httplib::Request& request) {
    const int fd = ConnectionOf(request);
    return fd >= 0 && shutdown(fd, SHUT_RDWR) == 0;
}

// Whether the client has closed or reset its end of the connection `fd`.
bool PeerHasGone(int fd) {
    pollfd connection{fd, POLLRDHUP, 0};
    return poll(&connection, 1, 0) > 0 && (connection.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

} // namespace

void FaultInjector::Set(std::string pathPrefix, Fault fault) {
    std::lock_guard lock(mMutex);
    if (fault.kind == FaultKind::None) {
        mFaults.erase(pathPrefix);
        return;
    }
    fault.delaySeconds =
        std::isfinite(fault.delaySeconds) ? std::clamp(fault.delaySeconds, 0.0, kMaxDelaySeconds) : 0;
    mFaults[std::move(pathPrefix)] = fault;
}

void FaultInjector::Clear() {
    std::lock_guard lock(mMutex);
    mFaults.clear();
}

Fault FaultInjector::Find(std::string_view path) const {
    std::lock_guard lock(mMutex);
    Fault found;
    size_t longest = 0;
    for (const auto& [prefix, fault] : mFaults) {
        if (path.starts_with(prefix) && (found.kind == FaultKind::None || prefix.size() > longest)) {
            found = fault;
            longest = prefix.size();
        }
    }
    return found;
}

std::map<std::string, Fault> FaultInjector::List() const {
    std::lock_guard lock(mMutex);
    return {mFaults.begin(), mFaults.end()};
}

FaultOutcome FaultInjector::Apply(const httplib::Request& request, httplib::Response& response) {
    const Fault fault = Find(request.path);
    switch (fault.kind) {
    case FaultKind::None:
        return FaultOutcome::Pass;
    case FaultKind::ServerError:
        response.status = 500;
        response.set_content("internal server error (a fault set on the development server)\n", "text/plain");
        return FaultOutcome::Answered;
    case FaultKind::Garbage:
        response.status = 200;
        response.set_content(std::string(kGarbage), "text/html");
        return FaultOutcome::Answered;
    case FaultKind::Slow:
        Wait(fault.delaySeconds);
        return FaultOutcome::Pass;
    case FaultKind::Stall: {
        // A client that gave up frees its serving thread: the pool is small, and a stall must not turn
        // into a refusal of every later request.
        const int fd = ConnectionOf(request);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxDelaySeconds);
        while (std::chrono::steady_clock::now() < end && !Wait(kStallPollSeconds) &&
               (fd < 0 || !PeerHasGone(fd))) {
        }
    }
        [[fallthrough]];
    case FaultKind::Drop:
        response.status = 500;
        if (!ShutDownConnection(request)) {
            engine::Log::Warning("devserver: cannot find the connection of " + request.path +
                                 " to drop it; answering 500 instead");
            return FaultOutcome::Answered;
        }
        return FaultOutcome::Dropped;
    case FaultKind::Reset: {
        // A provider that fails makes cpp-httplib close the connection with the body half sent.
        const std::string body(kEnvelope);
        response.status = 200;
        response.set_content_provider(body.size(), "application/json",
                                      [body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0) {
                                              sink.write(body.data(), body.size() / 2);
                                          }
                                          return false;
                                      });
        return FaultOutcome::Answered;
    }
    case FaultKind::Truncated:
        response.status = 200;
        response.set_content(std::string(kTruncated), "application/json");
        return FaultOutcome::Answered;
    case FaultKind::Huge:
        response.status = 200;
        response.set_content_provider(
            kHugeBodyBytes, "application/json", [](size_t offset, size_t length, httplib::DataSink& sink) {
                static const std::string kHead = R"({"code":200,"data":")";
                static const std::string kFiller(kHugeChunkBytes, 'x');
                if (offset == 0) {
                    return sink.write(kHead.data(), kHead.size());
                }
                if (length <= 2) {
                    return sink.write("\"}", length);
                }
                return sink.write(kFiller.data(), std::min(length - 2, kHugeChunkBytes));
            });
        return FaultOutcome::Answered;
    case FaultKind::Redirect:
        response.set_redirect("ftp://127.0.0.1:" + std::to_string(request.local_port) + request.path);
        return FaultOutcome::Answered;
    case FaultKind::Trickle: {
        std::string body = std::string(kTrickleBytes - kEnvelope.size(), ' ') + std::string(kEnvelope);
        response.status = 200;
        response.set_content_provider(body.size(), "application/json",
                                      [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                          return !Wait(kTrickleSeconds) && sink.write(&body[offset], 1);
                                      });
        return FaultOutcome::Answered;
    }
    }
    return FaultOutcome::Pass;
}

bool FaultInjector::Wait(double seconds) {
    std::unique_lock lock(mMutex);
    return mReleased.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return mRelease; });
}

void FaultInjector::Release() {
    {
        std::lock_guard lock(mMutex);
        mRelease = true;
    }
    mReleased.notify_all();
}

void FaultInjector::Rearm() {
    std::lock_guard lock(mMutex);
    mRelease = false;
}

const char* FaultInjector::KindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::None:
        return "None";
    case FaultKind::ServerError:
        return "ServerError";
    case FaultKind::Garbage:
        return "Garbage";
    case FaultKind::Slow:
        return "Slow";
    case FaultKind::Drop:
        return "Drop";
    case FaultKind::Reset:
        return "Reset";
    case FaultKind::Stall:
        return "Stall";
    case FaultKind::Truncated:
        return "Truncated";
    case FaultKind::Huge:
        return "Huge";
    case FaultKind::Redirect:
        return "Redirect";
    case FaultKind::Trickle:
        return "Trickle";
    }
    return "None";
}

bool FaultInjector::KindFromName(std::string_view name, FaultKind& kind) {
    for (FaultKind candidate : {FaultKind::None, FaultKind::ServerError, FaultKind::Garbage, FaultKind::Slow,
                                FaultKind::Drop, FaultKind::Reset, FaultKind::Stall, FaultKind::Truncated,
                                FaultKind::Huge, FaultKind::Redirect, FaultKind::Trickle}) {
        if (name == KindName(candidate)) {
            kind = candidate;
            return true;
        }
    }
    return false;
}

bool FaultInjector::KindFromOption(std::string_view word, FaultKind& kind) {
    for (const OptionWord& option : kOptionWords) {
        if (word == option.word) {
            kind = option.kind;
            return true;
        }
    }
    return false;
}

std::string FaultInjector::OptionWords() {
    std::string words;
    for (const OptionWord& option : kOptionWords) {
        words += (words.empty() ? "" : "|") + std::string(option.word);
    }
    return words;
}

} // namespace devserver
