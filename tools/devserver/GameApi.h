#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace devserver {

class DevStore;

/// The game server under /Prod/marketingActivity/: "init", "userActivities", "userLottery", "marquee" and
/// "simpleBind", answered in the envelope. A request the game should not have sent (a missing or mistyped
/// field, an unknown account) is refused with a non-200 code that says why.
class GameApi {
public:
    /// The path all game requests start with.
    static constexpr const char* kBase = "/Prod/marketingActivity/";

    /// `store` must outlive the server's routes; `baseUrl` ("http://127.0.0.1:8765") makes the absolute
    /// addresses of pages and avatars.
    GameApi(DevStore& store, std::string baseUrl);

    /// Adds the routes to `server`; this object must outlive them.
    void Register(httplib::Server& server);

private:
    DevStore& mStore;
    std::string mBaseUrl;
};

} // namespace devserver
