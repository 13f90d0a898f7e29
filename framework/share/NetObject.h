#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Share {

/// One request of NetMgr's queue with its retry state. Pooled: NetMgr hands them out and takes them back;
/// a caller may adjust totalCount, gap and timeOut before sending.
class NetObject {
public:
    /// Receives the answer body as text ("" after the last failed attempt).
    using TextCallback = std::function<void(const std::string&)>;
    /// Receives the answer body as bytes (nothing after the last failed attempt).
    using DataCallback = std::function<void(const std::optional<std::vector<std::uint8_t>>&)>;

    /// One attempt: what is sent and, once the transfer has ended, its outcome.
    struct Request {
        engine::HttpRequest message;
        bool done = false;
        engine::HttpResponse response;
    };

    /// Attempts that have failed so far.
    int count = 0;
    /// Attempts allowed.
    int totalCount = 3;
    /// Frames to wait after a failure before retrying.
    int gap = 5;
    /// Seconds allowed per attempt.
    int timeOut = 3;
    /// The current attempt; none for an object that was never prepared.
    std::shared_ptr<Request> request;
    TextCallback textCallback;
    DataCallback dataCallback;
    /// Frames waited since the last failure.
    int runFrame = 0;
    /// A raw body to POST (as UTF-8 bytes), if any.
    std::optional<std::string> formJsonData;
    /// Form fields to POST, in order, if any.
    std::optional<std::vector<engine::HttpFormField>> formData;
    /// Request headers.
    std::map<std::string, std::string> mHeaderDic;
    /// The "requestId" of the first attempt, sent again as "originalRequestId" on retries.
    std::string mOriginalRequestId;
    /// The "requestId" header given by the caller.
    std::string mRequestId;
    /// The address asked for.
    std::string url;

    /// Makes a fresh attempt for url with the raw body, the form or neither (a GET).
    void CreateRequest();
    /// Drops the current attempt; an answer still on its way is ignored.
    void DisposeRequest();
    /// True when the attempt's transfer has ended, or there is no attempt.
    bool IsFinished() const { return request == nullptr || request->done; }
    /// True when the attempt ended without a transport error and with a 2xx status.
    bool Succeeded() const { return request != nullptr && request->done && request->response.Ok(); }
};

} // namespace Corvane::Share
