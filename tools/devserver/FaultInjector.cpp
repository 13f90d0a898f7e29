#include "tools/devserver/FaultInjector.h"

#include "engine/base/Log.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace devserver {
namespace {

constexpr std::string_view kGarbage =
    "<html><body><h1>502 Bad Gateway</h1>upstream sent nonsense</body></html>";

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
// round). Shutting it down, rather than closing it, leaves the descriptor to cpp-httplib, which writes its
// answer into the dead socket (EPIPE; the serving threads block SIGPIPE) and closes it as usual.
bool ShutDownConnection(const httplib::Request& request) {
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
            return shutdown(fd, SHUT_RDWR) == 0;
        }
    }
    return false;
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
    case FaultKind::Slow: {
        std::unique_lock lock(mMutex);
        mReleased.wait_for(lock, std::chrono::duration<double>(fault.delaySeconds),
                           [this] { return mRelease; });
        return FaultOutcome::Pass;
    }
    case FaultKind::Drop:
        response.status = 500;
        if (!ShutDownConnection(request)) {
            engine::Log::Warning("devserver: cannot find the connection of " + request.path +
                                 " to drop it; answering 500 instead");
            return FaultOutcome::Answered;
        }
        return FaultOutcome::Dropped;
    }
    return FaultOutcome::Pass;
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
    }
    return "None";
}

bool FaultInjector::KindFromName(std::string_view name, FaultKind& kind) {
    for (FaultKind candidate :
         {FaultKind::None, FaultKind::ServerError, FaultKind::Garbage, FaultKind::Slow, FaultKind::Drop}) {
        if (name == KindName(candidate)) {
            kind = candidate;
            return true;
        }
    }
    return false;
}

} // namespace devserver
