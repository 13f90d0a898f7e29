#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/RgbaImage.h"

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Identifies one request of an HttpClient; 0 is never used.
using HttpRequestId = std::uint64_t;

class Engine;

/// HTTP GET and POST over libcurl's multi interface, without threads: transfers advance and their
/// callbacks run only inside Poll, on the thread that calls it (the main thread). As an engine module it
/// polls in the first phase of every frame. TLS certificates and host names are verified; redirects are
/// followed at most 5 times and only to http and https. Every transfer ends by its request's time-out,
/// and a body longer than the request's limit stops it (HttpError::TooLarge): an answer is held in memory
/// whole, so the limit bounds what one answer may cost. The body reaches the callback as received, to be
/// moved out, not copied.
///
/// A transport failure is logged when it is the first in a row for its host (and the host's return is
/// logged), so a caller that retries a server that is down does not fill the log.
///
/// Every request's callback is called exactly once, in a later Poll, never inside Send or Cancel. A
/// callback may Send and Cancel, but must not destroy the client or Poll it. Destroying the client stops
/// its transfers and drops their callbacks uncalled. Not thread-safe: use one thread.
class HttpClient : public EngineService, public EngineModule {
public:
    using ImageCallback = std::function<void(std::optional<RgbaImage> image, const HttpResponse& response)>;

    HttpClient();
    /// The engine's own client (engine.Service<HttpClient>()), polled in the frame's first phase.
    explicit HttpClient(Engine& /*engine*/) : HttpClient() {}
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts the request; its callback runs in a later Poll. A request that cannot start (bad address
    /// or header) still answers there, with an error.
    HttpRequestId Send(HttpRequest request);
    /// Stops a running request; its callback then gets error Cancelled in the next Poll. Returns false
    /// (and changes nothing) when the request has already finished or never existed.
    bool Cancel(HttpRequestId id);
    /// Advances every transfer without blocking and calls the callbacks of those that have finished.
    void Poll();
    /// For tools and tests without a frame loop: polls, waiting on the sockets in between, until no
    /// request is left (follow-ups sent by callbacks included) or `timeoutSeconds` have passed. Returns
    /// true when idle.
    bool PumpUntilIdle(double timeoutSeconds);
    /// Requests still running or waiting for their callback.
    size_t PendingCount() const { return mRunning.size() + mFinished.size(); }

    /// GETs a PNG picture and decodes it; the callback gets the image (nothing when the download failed,
    /// the status was not 2xx or the bytes are not a PNG) and the response.
    HttpRequestId DownloadImage(std::string url, ImageCallback callback);

    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    /// Answers are delivered before the services that build on them look at what is due.
    int Rank() const override { return kTransportRank; }
    void OnFrameBegin() override { Poll(); }

private:
    struct Transfer;
    struct Finished {
        HttpRequest::Callback callback;
        HttpResponse response;
    };

    std::optional<std::string> Configure(Transfer& transfer, HttpRequest& request);
    /// libcurl's body sink: appends to the transfer's body, or stops the transfer past its limit.
    static size_t WriteBody(char* data, size_t size, size_t count, void* transfer);
    void Fail(HttpRequest::Callback callback, HttpError error, std::string text);
    void Complete(CURL* easy, CURLcode result);
    void CollectDone();
    void Release(Transfer& transfer);

    CURLM* mMulti = nullptr;
    HttpRequestId mNextId = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> mRunning;
    std::vector<Finished> mFinished;
    /// Hosts whose last transfer failed; their further failures are not logged.
    std::set<std::string> mFailingHosts;
    bool mPolling = false;
};

} // namespace engine
