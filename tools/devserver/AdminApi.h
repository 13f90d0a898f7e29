#pragma once

namespace httplib {
class Server;
}

namespace devserver {

class DevStore;
class FaultInjector;
class RequestLog;

/// The admin endpoints under /dev/ for scripts and people, mirroring DevServer's own methods: faults,
/// notices, the running activity, an account's bindings and draws, redemption requests and request counts.
/// Answers are in the envelope; the table of endpoints is in tools/devserver/README.md.
class AdminApi {
public:
    /// Everything given must outlive the routes.
    AdminApi(DevStore& store, FaultInjector& faults, const RequestLog& requests);

    /// Adds the routes to `server`; this object must outlive them.
    void Register(httplib::Server& server);

private:
    DevStore& mStore;
    FaultInjector& mFaults;
    const RequestLog& mRequests;
};

} // namespace devserver
