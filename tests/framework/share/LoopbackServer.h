#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace sharetest {

/// A cpp-httplib server on a free loopback port, run on its own thread. Register routes on Server()
/// before Start; Stop (or the destructor) ends it. Clients must have closed their kept-alive connections
/// first (destroy the engine before stopping).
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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!mServer.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return mServer.is_running();
    }

    void Stop() {
        mServer.stop();
        if (mThread.joinable()) {
            mThread.join();
        }
    }

    /// "http://127.0.0.1:<port>"
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    std::string Url(const std::string& path) const { return Base() + path; }

private:
    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
};

/// Runs frames of 1/60 s, pausing briefly between them so loopback answers can arrive, until `done` holds
/// or `maxFrames` frames have run. Returns whether `done` held.
template <typename Engine, typename Pred>
bool RunFramesUntil(Engine& engine, Pred done, int maxFrames = 3000) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        engine.RunFrame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

} // namespace sharetest
