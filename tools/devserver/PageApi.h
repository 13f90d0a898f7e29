#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace devserver {

class DevStore;

/// What the pages ask the server, under /dev/page/: the activity page reads an account's activity state
/// ("activity-state") and claims a draw's prize ("claim", once only); the redemption page files a request
/// ("redeem"). Answers are in the envelope.
class PageApi {
public:
    /// `store` must outlive the routes; `baseUrl` makes the rules page's absolute address.
    PageApi(DevStore& store, std::string baseUrl);

    /// Adds the routes to `server`; this object must outlive them.
    void Register(httplib::Server& server);

private:
    DevStore& mStore;
    std::string mBaseUrl;
};

} // namespace devserver
