/*
 * Runs the development server: it binds a port, wires the game, page, admin and static routes to
 * one store, and serves them from a background thread. Each request passes the pre-routing
 * handler, which records it and lets a set fault answer or drop it before the routes see it. Start
 * and Stop share a mutex and build up and tear down in opposite order, since the routes refer to
 * the API objects. The remaining methods go straight to the store, the faults or the request log,
 * which belong to this object and not to a single run.
 */
#include "tools/devserver/DevServer.h"

#include "engine/base/Log.h"
#include "tools/devserver/AdminApi.h"
#include "tools/devserver/AvatarPainter.h"
#include "tools/devserver/GameApi.h"
#include "tools/devserver/PageApi.h"
#include "tools/devserver/StaticContent.h"

#include <httplib.h>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>

#include <chrono>

namespace devserver {
namespace {

// An idle kept-alive connection holds a serving thread, and Stop waits for it, this long at most.
constexpr time_t kKeepAliveSeconds = 1;
// Larger bodies than any request of the game or the pages are refused unread.
constexpr size_t kMaxBodyBytes = 64 * 1024;
// How long Start waits for the serving thread to come up.
constexpr auto kStartTimeout = std::chrono::seconds(10);

// An empty option means that none was given.
std::string OrDefault(const std::string& value, const std::string& fallback) {
    return value.empty() ? fallback : value;
}

// The host the answers' links name: a wildcard address is reached on loopback from this machine.
std::string LinkHost(const std::string& host) {
    if (host.empty() || host == "0.0.0.0" || host == "::" || host == "localhost") {
        return "127.0.0.1";
    }
    // A colon marks an IPv6 address, which a URL needs in brackets: "::1" becomes "[::1]", so that
    // the port can follow.
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

} // namespace

DevServer::DevServer(DevServerOptions options) : mOptions(std::move(options)) {
    const std::string assets = VELMOOR_SOURCE_ASSETS;
    mOptions.tablesDir = OrDefault(mOptions.tablesDir, assets + "/data");
    mOptions.pagesDir = OrDefault(mOptions.pagesDir, VELMOOR_DEVSERVER_PAGES);
    mOptions.mediaDir = OrDefault(mOptions.mediaDir, assets + "/adverts");
    mOptions.fontFile = OrDefault(mOptions.fontFile, assets + "/fonts/DejaVuSans-Bold.ttf");
    // A failure is not reported here; Start asks IsOpen and refuses to run.
    mStore.Open(mOptions.dbPath);
}

DevServer::~DevServer() {
    // Destroying a std::thread that is still joinable ends the process, so the serving thread has
    // to be joined first.
    Stop();
}

bool DevServer::Start() {
    // Keeps Start and Stop from overlapping when they are called from different threads.
    std::lock_guard life(mLifeMutex);
    // Starting a running server counts as success and changes nothing.
    if (mServer != nullptr) {
        return true;
    }
    if (!mStore.IsOpen()) {
        engine::Log::Error("devserver: not started: its store " +
                           (mOptions.dbPath.empty() ? std::string("(in memory)") : mOptions.dbPath) +
                           " cannot be opened");
        return false;
    }
    if (mOptions.port < 0 || mOptions.port > 65535) {
        engine::Log::Error("devserver: not started: port " + std::to_string(mOptions.port) +
                           " is not a port");
        return false;
    }
    // Painted on the first start and kept for later ones. It happens before any serving thread
    // exists because the painter is not for concurrent use.
    if (mAvatars.empty()) {
        const AvatarPainter painter(mOptions.fontFile);
        for (int i = 1; i <= DevStore::kAvatarCount; ++i) {
            mAvatars.push_back(painter.Paint(i));
        }
    }

    // Held in a local until the port is bound, so that an early return leaves mServer null and
    // Start can be tried again.
    auto server = std::make_unique<httplib::Server>();
    server->set_keep_alive_timeout(kKeepAliveSeconds);
    server->set_payload_max_length(kMaxBodyBytes);
    // cpp-httplib's default also sets SO_REUSEPORT, which lets a second server share a port in use (and
    // take half its requests); a port in use must be a failed start instead.
    server->set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    int port = mOptions.port;
    // Port 0 asks the system for a free port, and the call returns the one chosen. Both branches
    // report failure as a port that is not positive.
    if (port == 0) {
        port = server->bind_to_any_port(mOptions.host);
    } else if (!server->bind_to_port(mOptions.host, port)) {
        port = -1;
    }
    if (port <= 0) {
        engine::Log::Error("devserver: not started: cannot listen on " + mOptions.host + ":" +
                           std::to_string(mOptions.port) + " (in use, or not an address of this machine)");
        return false;
    }
    // Has to be set before BaseUrl is called, which reads it. A port picked by the system thus
    // gets into the links the APIs hand out.
    mPort = port;
    const std::string base = BaseUrl();

    // Runs before routing: Unhandled lets httplib look for a route, Handled ends the request with
    // what the fault has done.
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        mRequests.Begin(request);
        // The admin endpoints stay usable whatever faults are set: they are how faults are cleared.
        if (request.path.starts_with("/dev/")) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        switch (mFaults.Apply(request, response)) {
        case FaultOutcome::Pass:
            return httplib::Server::HandlerResponse::Unhandled;
        case FaultOutcome::Dropped:
            mRequests.Dropped(request);
            break;
        case FaultOutcome::Answered:
            break;
        }
        return httplib::Server::HandlerResponse::Handled;
    });
    // The counterpart of Begin in the pre-routing handler, called by httplib with the finished
    // response.
    server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        mRequests.End(request, response);
    });

    // All routes are registered before the thread starts, so the first request already finds the
    // complete set.
    mGameApi = std::make_unique<GameApi>(mStore, base);
    mPageApi = std::make_unique<PageApi>(mStore, base);
    mAdminApi = std::make_unique<AdminApi>(mStore, mFaults, mRequests);
    mStaticContent = std::make_unique<StaticContent>(mOptions.tablesDir, mOptions.pagesDir, mOptions.mediaDir,
                                                     base, mAvatars);
    mGameApi->Register(*server);
    mPageApi->Register(*server);
    mAdminApi->Register(*server);
    mStaticContent->Register(*server);

    // Stop releases the faults, so they are armed again before a new run accepts requests.
    mFaults.Rearm();
    // Moved before the thread is created, because the thread's function uses mServer.
    mServer = std::move(server);
    mThread = std::thread([this] {
        // The serving threads are made by this one and inherit its mask: a peer that went away (or a
        // dropped connection) makes a write fail with EPIPE instead of killing the process.
        sigset_t pipe;
        // The mask belongs to this thread and those it creates; the thread that called Start keeps
        // its own.
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Blocks until the server is stopped, which is what lets the join in Stop return.
        mServer->listen_after_bind();
    });
    // Polled because listen_after_bind does not return while serving. The steady clock keeps the
    // limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!mServer->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!mServer->is_running()) {
        engine::Log::Error("devserver: not started: the serving thread did not come up");
        // The thread is joined before the server is destroyed, as its function still uses mServer.
        mServer->stop();
        mThread.join();
        mServer.reset();
        mPort = 0;
        return false;
    }
    engine::Log::Info("devserver: serving on " + base + " (store " +
                      (mOptions.dbPath.empty() ? std::string("in memory") : mOptions.dbPath) + ")");
    return true;
}

void DevServer::Stop() {
    std::lock_guard life(mLifeMutex);
    if (mServer == nullptr) {
        return;
    }
    // Comes before the join, so that requests held up by a fault can finish and the serving
    // threads are not kept waiting.
    mFaults.Release();
    mServer->stop();
    if (mThread.joinable()) {
        mThread.join();
    }
    // The server goes first and the API objects after it, because its routes point into them. By
    // now the thread has been joined, so no handler is running.
    mServer.reset();
    mGameApi.reset();
    mPageApi.reset();
    mAdminApi.reset();
    mStaticContent.reset();
    // Port() reads 0 again while nothing is served. The avatars and the store's contents stay for
    // the next Start.
    mPort = 0;
    engine::Log::Info("devserver: stopped");
}

int DevServer::Port() const {
    return mPort;
}

std::string DevServer::BaseUrl() const {
    // Only meaningful once Start has bound a port; before that the address ends in ":0".
    return "http://" + LinkHost(mOptions.host) + ":" + std::to_string(mPort);
}

void DevServer::SetFault(std::string pathPrefix, Fault fault) {
    // The same rule as in POST /dev/fault, but with no response to refuse through, it is logged
    // and the fault is not set.
    if (pathPrefix.starts_with("/dev/")) {
        engine::Log::Warning("devserver: the admin endpoints take no faults: " + pathPrefix);
        return;
    }
    mFaults.Set(std::move(pathPrefix), fault);
}

void DevServer::ClearFaults() {
    mFaults.Clear();
}

std::optional<std::int64_t> DevServer::AddNotice(const std::string& content, int avatar) {
    // Needs no running server: the store is opened in the constructor, so tests can fill it before
    // Start. The same holds for the other store methods below.
    return mStore.AddNotice(content, avatar);
}

void DevServer::ClearNotices() {
    mStore.ClearNotices();
}

std::vector<Notice> DevServer::Notices() const {
    return mStore.Notices();
}

bool DevServer::SetActivity(const Activity& activity) {
    return mStore.SetActivity(activity);
}

void DevServer::ClearActivity() {
    mStore.ClearActivity();
}

std::optional<Activity> DevServer::CurrentActivity() const {
    return mStore.CurrentActivity();
}

std::optional<std::string> DevServer::AccountId(const std::string& appId, const std::string& deviceId) const {
    // Gives the id that Bindings and Draws take, or nothing when the store knows no such account.
    return mStore.FindAccount(appId, deviceId);
}

std::vector<Binding> DevServer::Bindings(const std::string& accountId) const {
    return mStore.Bindings(accountId);
}

std::vector<Draw> DevServer::Draws(const std::string& accountId) const {
    return mStore.Draws(accountId);
}

std::vector<Redemption> DevServer::Redemptions() const {
    return mStore.Redemptions();
}

int DevServer::RequestCount(const std::string& path) const {
    // Reads the same log that /dev/requests reports.
    return mRequests.Count(path);
}

} // namespace devserver
