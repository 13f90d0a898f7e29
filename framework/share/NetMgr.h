#pragma once

#include "engine/core/EngineService.h"
#include "framework/core/ObjectPool.h"
#include "framework/share/NetObject.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class HttpClient;
} // namespace engine

namespace Corvane {
class TimerVo;
}

namespace Corvane::Share {

/// A small HTTP request queue with per-attempt time-outs and retries, pumped once a frame by a frame timer.
/// At most one request starts per frame. A failed attempt (transport error, time-out, non-2xx status) is
/// retried after `gap` frames until `totalCount` attempts have failed; the caller then gets "" (text) or
/// nothing (bytes). Every request is answered exactly once, on the main thread, in a later frame.
///
/// One queue per engine (engine.Service<NetMgr>()), made on first use; requests still queued when the
/// engine goes are dropped unanswered. Main thread only.
class NetMgr : public engine::EngineService {
public:
    using Headers = std::map<std::string, std::string>;
    using Form = std::vector<engine::HttpFormField>;

    /// Request objects. Taking one resets its counters and request ids; returning one drops its request,
    /// callbacks, body, form, headers and address.
    static ObjectPool<NetObject> sNetPool;

    /// Starts the queue's frame timer.
    explicit NetMgr(engine::Engine& engine);
    ~NetMgr() override;
    NetMgr(const NetMgr&) = delete;
    NetMgr& operator=(const NetMgr&) = delete;

    /// The current engine's queue; nullptr (and an error line) when no engine runs.
    static NetMgr* Instance();

    /// Queues a GET of url, or a POST of pBodyData when given; the answer arrives as text.
    static void GetText(const std::string& url, NetObject::TextCallback pCallback,
                        const std::optional<Headers>& pHeader = std::nullopt,
                        const std::optional<std::string>& pBodyData = std::nullopt);
    /// Like GetText, answering the body's bytes.
    static void GetData(const std::string& url, NetObject::DataCallback pCallback,
                        const std::optional<Headers>& pHeader = std::nullopt,
                        const std::optional<std::string>& pBodyData = std::nullopt);
    /// Queues a form POST of pFormData answering text.
    static void GetText2(const std::string& url, const Form& pFormData, NetObject::TextCallback pCallback);
    /// A request object from the pool for url with a raw body, a form or neither; not queued (see Send).
    static NetObject* GetNet(const std::string& url, const std::optional<std::string>& pFormData,
                             const std::optional<Form>& pData);
    /// A request object with its text callback, headers and raw body; not queued (see Send). A
    /// "requestId" header becomes its request id.
    static NetObject* PrepareNet(const std::string& url, NetObject::TextCallback pCallback,
                                 const std::optional<Headers>& pHeader,
                                 const std::optional<std::string>& pBodyData);
    /// Queues a request object taken from GetNet or PrepareNet. Without an engine it is answered as failed
    /// at once; an object already queued is left as it is.
    static void Send(NetObject* pNetObj);

    /// Requests waiting to start.
    size_t WaitingCount() const { return mWaitList.size(); }
    /// Requests waiting, in flight or waiting to retry.
    size_t PendingCount() const { return mWaitList.size() + mRequestList.size() + mFailList.size(); }

private:
    // One pump of the queue: collect finished attempts, start one waiting request, answer the completed
    // ones, then count down and retry or give up the failed ones.
    void DataPackHandle();
    void StartRequest(NetObject& pNetObj);
    void EnterFail(NetObject* pNetObj);
    bool IsQueued(const NetObject* pNetObj) const;
    void EnsurePump();
    static void Answer(NetObject& pNetObj, const std::string& pText,
                       const std::optional<std::vector<std::uint8_t>>& pData);

    engine::HttpClient& mClient;
    TimerVo* mPump = nullptr;
    std::deque<NetObject*> mWaitList;
    std::vector<NetObject*> mRequestList;
    std::vector<NetObject*> mCompleteList;
    std::vector<NetObject*> mFailList;
};

} // namespace Corvane::Share
