#pragma once

#include "tests/support/WaitUntil.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

/// A cpp-httplib server on a free loopback port, served on its own thread. Register routes on Server()
/// before Start; Stop (or the destructor) ends it. Clients must have closed their kept-alive connections
/// first (destroy the client or engine before stopping). Handlers that play a stalled server wait in
/// HoldUntilReleased, which Release and Stop end.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Server() { return mServer; }

    /// Binds and starts serving; false when no port could be bound or the server did not come up.
    bool Start() {
        mPort = mServer.bind_to_any_port("127.0.0.1");
        if (mPort <= 0) {
            return false;
        }
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        return WaitUntil([this] { return mServer.is_running(); });
    }

    /// Releases held handlers and stops serving.
    void Stop() {
        Release();
        mServer.stop();
        if (mThread.joinable()) {
            mThread.join();
        }
    }

    /// Blocks a handler until Release (or Stop), at most `limit`.
    void HoldUntilReleased(std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mMutex);
        mReleased.wait_for(lock, limit, [this] { return mRelease; });
    }
    /// Lets every held handler answer, and those that come later not wait.
    void Release() {
        {
            std::lock_guard lock(mMutex);
            mRelease = true;
        }
        mReleased.notify_all();
    }

    /// "http://127.0.0.1:<port>"
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    std::string Url(const std::string& path) const { return Base() + path; }

private:
    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
};

} // namespace testsupport
