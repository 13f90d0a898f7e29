#pragma once

#include "tools/devserver/DevStore.h"
#include "tools/devserver/FaultInjector.h"
#include "tools/devserver/RequestLog.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

class AdminApi;
class GameApi;
class PageApi;
class StaticContent;

/// Where the server listens and what it serves; an empty folder or file means the default.
struct DevServerOptions {
    std::string host = "127.0.0.1";
    /// 0: any free port.
    int port = 8765;
    /// The four tables served under config/ (default: the repository's assets/data).
    std::string tablesDir;
    /// Its SQLite file; a new file starts with one running activity and a few notices. Empty: a store in
    /// memory, new at every start.
    std::string dbPath;
    /// html/js/css of the pages (default: tools/devserver/pages in the source tree).
    std::string pagesDir;
    /// The sample advert's video and icon (default: the repository's assets/adverts).
    std::string mediaDir;
    /// The typeface of the avatars' initials (default: the repository's assets/fonts/DejaVuSans-Bold.ttf).
    std::string fontFile;
};

/// The local development server that plays the game's outside peers on loopback: the configuration
/// tables, the game server, the redemption, activity and switch pages, the self-served advert list, and
/// admin endpoints under /dev/ (README.md beside this file lists them). It serves on its own thread pool;
/// every method is safe to call from any thread.
class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    /// Stops.
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Opens the store, binds and serves on its own thread; false (logged) when it cannot. Starting a
    /// running server does nothing and answers true.
    bool Start();
    /// Ends serving; waits for the requests being answered (Slow faults are cut short).
    void Stop();
    /// The bound port (the free one chosen for port 0); 0 before Start.
    int Port() const;
    /// "http://127.0.0.1:<port>": the address the answers' links start with.
    std::string BaseUrl() const;
    /// The options with the defaults filled in.
    const DevServerOptions& Options() const { return mOptions; }

    /// Sets the fault of every path starting with `pathPrefix` (e.g. "/Prod/marketingActivity/marquee");
    /// kind None clears it. The admin endpoints under /dev/ take none.
    void SetFault(std::string pathPrefix, Fault fault);
    void ClearFaults();

    /// Adds a notice to the marquee (avatar 1 .. DevStore::kAvatarCount); its id, or nothing (logged).
    std::optional<std::int64_t> AddNotice(const std::string& content, int avatar);
    void ClearNotices();
    std::vector<Notice> Notices() const;

    /// Makes `activity` the running one, replacing the one before; false (logged) when it is invalid.
    bool SetActivity(const Activity& activity);
    /// Leaves the server without an activity: "userActivities" answers an empty list.
    void ClearActivity();
    std::optional<Activity> CurrentActivity() const;

    /// The account "init" gave this app and device, if any.
    std::optional<std::string> AccountId(const std::string& appId, const std::string& deviceId) const;
    /// The account's bindings ("simpleBind"), by type.
    std::vector<Binding> Bindings(const std::string& accountId) const;
    /// The account's draws ("userLottery"), oldest first, with their prizes' state.
    std::vector<Draw> Draws(const std::string& accountId) const;
    /// The redemption page's requests, oldest first.
    std::vector<Redemption> Redemptions() const;

    /// Requests for exactly this path (without query) since the server was made, faulty ones included.
    int RequestCount(const std::string& path) const;

private:
    DevServerOptions mOptions;
    DevStore mStore;
    FaultInjector mFaults;
    RequestLog mRequests;
    std::vector<std::vector<std::uint8_t>> mAvatars;

    std::unique_ptr<httplib::Server> mServer;
    std::unique_ptr<GameApi> mGameApi;
    std::unique_ptr<PageApi> mPageApi;
    std::unique_ptr<AdminApi> mAdminApi;
    std::unique_ptr<StaticContent> mStaticContent;
    std::thread mThread;
    std::atomic<int> mPort = 0;
    /// Start and Stop run one at a time.
    mutable std::mutex mLifeMutex;
};

} // namespace devserver
