#include "framework/share/NetMgr.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "framework/core/TLogger.h"
#include "framework/core/UTimer.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

namespace Corvane::Share {

namespace {

std::string FailureText(const NetObject& obj) {
    if (obj.request == nullptr) {
        return "no request";
    }
    const engine::HttpResponse& response = obj.request->response;
    // A transport error is reported in preference to the status code.
    if (response.error != engine::HttpError::None) {
        return std::string(engine::HttpErrorName(response.error));
    }
    return "HTTP " + std::to_string(response.status);
}

} // namespace

ObjectPool<NetObject> NetMgr::sNetPool(
    [](NetObject& obj) {
        // Limits a caller changed (the video downloads allow long attempts) do not carry over to the
        // next user of the object.
        const NetObject fresh;
        obj.count = 0;
        obj.totalCount = fresh.totalCount;
        obj.gap = fresh.gap;
        obj.timeOut = fresh.timeOut;
        obj.runFrame = 0;
        obj.mOriginalRequestId.clear();
        obj.mRequestId.clear();
    },
    [](NetObject& obj) {
        // Clearing the callbacks also frees whatever they captured, so a pooled object does not
        // keep a caller's data alive.
        obj.DisposeRequest();
        obj.textCallback = nullptr;
        obj.dataCallback = nullptr;
        obj.formJsonData.reset();
        obj.formData.reset();
        obj.mHeaderDic.clear();
        obj.url.clear();
    });

NetMgr::NetMgr(engine::Engine& engine) : mClient(engine.Service<engine::HttpClient>()) {
    EnsurePump();
}

NetMgr::~NetMgr() {
    // The timer is bound to this object and has to go first. Requests still queued are then
    // released without an answer: their callbacks are not called.
    UTimer::Remove(mPump);
    for (auto* list : {&mRequestList, &mCompleteList, &mFailList}) {
        for (NetObject* obj : *list) {
            sNetPool.Release(obj);
        }
    }
    // mWaitList is a different container type from the other three lists, so it needs a loop of
    // its own.
    for (NetObject* obj : mWaitList) {
        sNetPool.Release(obj);
    }
}

NetMgr* NetMgr::Instance() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        TLogger::Error("NetMgr: no engine runs; requests cannot be sent");
        return nullptr;
    }
    NetMgr& mgr = engine->Service<NetMgr>();
    // Restarts the pump if its timer has been removed since the last use; without it, requests
    // would sit in mWaitList.
    mgr.EnsurePump();
    return &mgr;
}

void NetMgr::EnsurePump() {
    // A second timer would run the pump twice as often, starting requests faster and shortening
    // the retry gap.
    if (!UTimer::Contains(mPump)) {
        mPump = UTimer::Action(ActionDo::EventCallback<>::Bind<&NetMgr::DataPackHandle>(this), 0, -1, 1);
    }
}

void NetMgr::GetText(const std::string& url, NetObject::TextCallback pCallback,
                     const std::optional<Headers>& pHeader, const std::optional<std::string>& pBodyData) {
    Send(PrepareNet(url, std::move(pCallback), pHeader, pBodyData));
}

void NetMgr::GetData(const std::string& url, NetObject::DataCallback pCallback,
                     const std::optional<Headers>& pHeader, const std::optional<std::string>& pBodyData) {
    NetObject* obj = PrepareNet(url, nullptr, pHeader, pBodyData);
    // The callback must be in place before Send, which answers on the spot when no engine runs.
    obj->dataCallback = std::move(pCallback);
    Send(obj);
}

void NetMgr::GetText2(const std::string& url, const Form& pFormData, NetObject::TextCallback pCallback) {
    NetObject* obj = GetNet(url, std::nullopt, pFormData);
    obj->textCallback = std::move(pCallback);
    Send(obj);
}

NetObject* NetMgr::GetNet(const std::string& url, const std::optional<std::string>& pFormData,
                          const std::optional<Form>& pData) {
    NetObject* obj = sNetPool.Get();
    obj->url = url;
    obj->formJsonData = pFormData;
    obj->formData = pData;
    // CreateRequest takes no arguments, so the address and body have to be stored in the object
    // first.
    obj->CreateRequest();
    return obj;
}

NetObject* NetMgr::PrepareNet(const std::string& url, NetObject::TextCallback pCallback,
                              const std::optional<Headers>& pHeader,
                              const std::optional<std::string>& pBodyData) {
    NetObject* obj = GetNet(url, pBodyData, std::nullopt);
    obj->textCallback = std::move(pCallback);
    if (pHeader) {
        obj->mHeaderDic = *pHeader;
        // Remembered so that a retry can name the attempt it repeats; see EnterFail and
        // StartRequest.
        if (auto it = pHeader->find("requestId"); it != pHeader->end()) {
            obj->mRequestId = it->second;
        }
    }
    return obj;
}

void NetMgr::Send(NetObject* pNetObj) {
    if (pNetObj == nullptr) {
        TLogger::Error("NetMgr: Send without a request object");
        return;
    }
    NetMgr* mgr = Instance();
    if (mgr == nullptr) {
        Answer(*pNetObj, "", std::nullopt);
        sNetPool.Release(pNetObj);
        return;
    }
    if (mgr->IsQueued(pNetObj)) {
        TLogger::Error("NetMgr: request to " + engine::Log::Address(pNetObj->url) + " is already queued");
        return;
    }
    mgr->mWaitList.push_back(pNetObj);
}

bool NetMgr::IsQueued(const NetObject* pNetObj) const {
    // A generic lambda, since the lists are not all of one container type.
    const auto contains = [pNetObj](const auto& list) {
        return std::find(list.begin(), list.end(), pNetObj) != list.end();
    };
    return contains(mWaitList) || contains(mRequestList) || contains(mCompleteList) || contains(mFailList);
}

void NetMgr::DataPackHandle() {
    // Attempts that have ended leave the in-flight list.
    for (auto it = mRequestList.begin(); it != mRequestList.end();) {
        NetObject* obj = *it;
        if (!obj->IsFinished()) {
            ++it;
            continue;
        }
        it = mRequestList.erase(it);
        if (obj->Succeeded()) {
            mCompleteList.push_back(obj);
        } else {
            EnterFail(obj);
        }
    }

    // One waiting request starts per frame.
    if (!mWaitList.empty()) {
        NetObject* obj = mWaitList.front();
        mWaitList.pop_front();
        StartRequest(*obj);
        mRequestList.push_back(obj);
    }

    // Answers; a callback may queue new requests meanwhile.
    std::vector<NetObject*> completed;
    completed.swap(mCompleteList);
    for (NetObject* obj : completed) {
        const engine::HttpResponse& response = obj->request->response;
        Answer(*obj, response.Text(), response.body);
        sNetPool.Release(obj);
    }

    // Failed attempts wait `gap` frames, then retry or give up.
    for (auto it = mFailList.begin(); it != mFailList.end();) {
        NetObject* obj = *it;
        ++obj->runFrame;
        if (obj->runFrame < obj->gap) {
            ++it;
            continue;
        }
        it = mFailList.erase(it);
        if (obj->count < obj->totalCount && obj->request != nullptr) {
            mWaitList.push_back(obj);
            continue;
        }
        TLogger::Warning("NetMgr: giving up on " + engine::Log::Address(obj->url) + " after " +
                         std::to_string(obj->count) + " failed attempts");
        Answer(*obj, "", std::nullopt);
        obj->textCallback = nullptr;
        obj->dataCallback = nullptr;
        sNetPool.Release(obj);
    }
}

void NetMgr::StartRequest(NetObject& pNetObj) {
    if (pNetObj.request == nullptr) {
        return; // collected as a failure in the next pump
    }
    // Works on a copy, so the timeout and headers set here do not alter the stored message.
    engine::HttpRequest outgoing = pNetObj.request->message;
    outgoing.timeoutSeconds = pNetObj.timeOut;
    if (!pNetObj.mHeaderDic.empty()) {
        // Added only when the caller supplied headers. It is empty on the first attempt and holds
        // the caller's "requestId", if there was one, on retries.
        pNetObj.mHeaderDic["originalRequestId"] = pNetObj.mOriginalRequestId;
        outgoing.headers.assign(pNetObj.mHeaderDic.begin(), pNetObj.mHeaderDic.end());
    }
    // Held weakly, so the callback does not keep the request alive: once it is gone, lock() gives
    // null and a late response is dropped. A retry creates its own request, which keeps the
    // responses of two attempts apart.
    std::weak_ptr<NetObject::Request> attempt = pNetObj.request;
    outgoing.callback = [attempt](const engine::HttpResponse& response) {
        if (auto live = attempt.lock()) {
            live->response = response;
            live->done = true;
        }
    };
    mClient.Send(std::move(outgoing));
}

void NetMgr::EnterFail(NetObject* pNetObj) {
    pNetObj->runFrame = 0;
    ++pNetObj->count;
    TLogger::Warning("NetMgr: request to " + engine::Log::Address(pNetObj->url) + " failed (" +
                     FailureText(*pNetObj) + "), attempt " + std::to_string(pNetObj->count) + " of " +
                     std::to_string(pNetObj->totalCount));
    // The client keeps no cookies between requests, so a fresh attempt starts clean.
    if (pNetObj->request != nullptr) {
        pNetObj->DisposeRequest();
        pNetObj->CreateRequest();
    }
    pNetObj->mOriginalRequestId = pNetObj->mRequestId;
    mFailList.push_back(pNetObj);
}

void NetMgr::Answer(NetObject& pNetObj, const std::string& pText,
                    const std::optional<std::vector<std::uint8_t>>& pData) {
    const std::string where = engine::Log::Address(pNetObj.url);
    if (pNetObj.textCallback) {
        try {
            pNetObj.textCallback(pText);
        } catch (const std::exception& e) {
            TLogger::LogEx(e, "NetMgr: the text callback of " + where + " failed:");
        } catch (...) {
            TLogger::Error("NetMgr: the text callback of " + where + " failed");
        }
    }
    if (pNetObj.dataCallback) {
        try {
            pNetObj.dataCallback(pData);
        } catch (const std::exception& e) {
            TLogger::LogEx(e, "NetMgr: the data callback of " + where + " failed:");
        } catch (...) {
            TLogger::Error("NetMgr: the data callback of " + where + " failed");
        }
    }
}

} // namespace Corvane::Share
