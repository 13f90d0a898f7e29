/*
 * Runs the game's adverts: static calls go to the one started manager, which owns the ad units and
 * moves them along through a queue. Init builds the adapter; once the network is ready,
 * CallInitComplate creates the instances and starts the timer that calls UpdateFrame. Accepted
 * requests and network answers only set an instance's lifeState and queue it, and UpdateFrame
 * later takes at most one entry per call and acts on that state. A finished show answers its
 * caller and queues the next load, which closes the cycle.
 */
#include "framework/sdk/CorvaneAd.h"

#include "engine/core/Engine.h"
#include "framework/core/TLogger.h"
#include "framework/core/UTimer.h"
#include "framework/sdk/DummyRuntime.h"
#include "framework/sdk/MaxRuntime.h"
#include "framework/sdk/PcRuntime.h"

#include <algorithm>
#include <exception>

namespace Corvane {

namespace {

// Answers a caller; a failure inside the caller's code is logged and goes no further.
void Answer(const AdShowCallback& pCallback, AdErrorCode pCode) {
    if (!pCallback) {
        return;
    }
    // Finish still has to reset the state and queue the next load after this call; an exception
    // escaping from here would leave the instance stuck in RequestFinish.
    try {
        pCallback(pCode);
    } catch (const std::exception& ex) {
        TLogger::LogEx(ex, "CorvaneAd: the show callback failed");
    }
}

std::unique_ptr<CorvaneAd> MakeAdapter(AdRuntime pRuntime) {
    const auto value = static_cast<int32_t>(pRuntime);
    if (pRuntime == AdRuntime::Dummy) {
        return std::make_unique<Internal::DummyRuntime>();
    }
    if (pRuntime == AdRuntime::Max) {
        return std::make_unique<Internal::MaxRuntime>();
    }
    // Dummy (5) and Max (7) have already returned, so 0 and unlisted numbers such as 42 get
    // PcRuntime, while Union (3) reaches the null below and makes Init give up.
    if (value < 1 || value > 7) {
        return std::make_unique<Internal::PcRuntime>();
    }
    return nullptr;
}

} // namespace

CorvaneAd::~CorvaneAd() = default;

// ---- Game-facing ----------------------------------------------------------------------------------------

void CorvaneAd::Init(AdRuntime pRuntime, std::vector<AdUnit> pUnits, bool pAutoLoad) {
    // Started also drops a manager whose timer host is gone, so Init can run again under a new
    // engine but does nothing while a manager is live.
    if (Started() != nullptr) {
        return;
    }
    UTimer* timer = UTimer::current();
    if (timer == nullptr) {
        TLogger::Error("CorvaneAd.Init: there is no engine to run adverts on");
        return;
    }
    adRuntime = pRuntime;
    std::unique_ptr<CorvaneAd> manager = MakeAdapter(pRuntime);
    if (!manager) {
        TLogger::Error("找不到广告SDK " + ToString(pRuntime));
        return;
    }
    // A new manager starts its back-off afresh.
    AdInst::sNextReloadIndex = 0;
    manager->mTimerHost = timer;
    manager->mAutoLoad = pAutoLoad;
    manager->mAllAdUnit = std::move(pUnits);
    // Published with its fields filled before OnInit, so an adapter that reports ready from inside
    // OnInit already finds its units, and static calls already reach it.
    sInstance = std::move(manager);
    sInstance->OnInit();
}

CorvaneAd* CorvaneAd::Started() {
    if (sInstance && !sInstance->mTimerHost) {
        sInstance.reset(); // its engine is gone, and with it its timers, delayed loads and network
    }
    return sInstance.get();
}

CorvaneAd& CorvaneAd::instance() {
    if (CorvaneAd* started = Started()) {
        return *started;
    }
    // Keeps the static calls usable before Init. This fallback is given no units here and is not
    // started; a later Init takes precedence because Started is asked first.
    if (!sDummyInstance) {
        sDummyInstance = std::make_unique<Internal::DummyRuntime>();
    }
    return *sDummyInstance;
}

void CorvaneAd::LoadAll() {
    instance().RequestLoadAll();
}
void CorvaneAd::LoadVideo() {
    instance().LoadWithType(AdType::Reward);
}
void CorvaneAd::LoadFull() {
    instance().LoadWithType(AdType::Full);
}
void CorvaneAd::LoadNative() {
    instance().LoadWithType(AdType::Native);
}

void CorvaneAd::ShowVideo(AdShowCallback pCallback) {
    instance().ShowWithType(AdType::Reward, std::move(pCallback));
}
void CorvaneAd::ShowFull(AdShowCallback pCallback) {
    instance().ShowWithType(AdType::Full, std::move(pCallback));
}
void CorvaneAd::ShowNative(AdShowCallback pCallback) {
    instance().ShowWithType(AdType::Native, std::move(pCallback));
}

bool CorvaneAd::HasVideo() {
    return HasAd(AdType::Reward);
}
bool CorvaneAd::HasFull() {
    return HasAd(AdType::Full);
}
bool CorvaneAd::HasNative() {
    return HasAd(AdType::Native);
}
bool CorvaneAd::HasAd(AdType pType) {
    return instance().HasAdOfType(pType);
}

AdImpressionData& CorvaneAd::impressionData() {
    // A reference into the current manager's own record: writes through it change what the next
    // onAdShown hands out, and it must not be kept beyond that manager.
    return instance().mImpressData;
}

void CorvaneAd::SetCustomAds(std::string pUrl) {
    // Read in CreateInst, so both the URL and the provider have to be set before the network
    // reports ready; later changes do not touch the instances already made.
    customAdUrl = std::move(pUrl);
}

void CorvaneAd::SetCustomInstProvider(CustomInstProvider pProvider) {
    sCustomInstProvider = std::move(pProvider);
}

// ---- Adapter-facing -------------------------------------------------------------------------------------

AdInst* CorvaneAd::GetInst(std::string_view pId) const {
    auto it = mValideInst.find(pId);
    return it == mValideInst.end() ? nullptr : it->second;
}

void CorvaneAd::CallInitComplate() {
    if (mPump != nullptr) {
        TLogger::Warning("CorvaneAd: the network reported ready again; the instances are already made");
        return;
    }
    CreateInst();
    // Made after the instances and before the first loads are queued. From then on a non-null
    // mPump also marks set-up as done, which the check above relies on.
    mPump = UTimer::Action([this] { UpdateFrame(); }, 0, -1, 1);
    if (mAutoLoad) {
        RequestLoadAll();
    }
}

void CorvaneAd::CreateInst() {
    for (const AdUnit& unit : mAllAdUnit) {
        for (const std::string& id : unit.ids) {
            AddInst(InstProvider(unit.type, id));
        }
    }
    if (customAdUrl.empty()) {
        return;
    }
    if (sCustomInstProvider) {
        AddInst(sCustomInstProvider());
    } else {
        TLogger::Warning(
            "CorvaneAd: a self-served advert list is set but no self-served advert is available");
    }
}

void CorvaneAd::AddInst(std::unique_ptr<AdInst> pInst) {
    // A provider can answer null to offer no advert; it is skipped without a log entry.
    if (!pInst) {
        return;
    }
    // Ids name instances in the network's answers, so a second unit with the same id could never be told
    // apart: it is left out rather than made unreachable.
    if (mValideInst.contains(pInst->id)) {
        TLogger::Error("CorvaneAd: ad unit id \"" + pInst->id + "\" is given twice; " + pInst->ToString() +
                       " is left out");
        return;
    }
    pInst->runtime = this;
    // The map borrows the pointer and mAllInst owns the object, whose address stays the same when
    // the vector grows. The entry is made first because pInst is empty after the move.
    mValideInst.emplace(pInst->id, pInst.get());
    mAllInst.push_back(std::move(pInst));
}

void CorvaneAd::CallAdLoaded(std::string_view pId) {
    // An id that belongs to no instance is ignored.
    if (AdInst* inst = GetInst(pId)) {
        AddRequestReady(inst);
    }
}

void CorvaneAd::CallAdComplate(std::string_view pId) {
    if (AdInst* inst = GetInst(pId)) {
        AddRequestFinish(inst);
    }
}

void CorvaneAd::Enqueue(AdInst* pInst) {
    // An instance waits at most once: its entry acts on its latest state when its turn comes, so one
    // request is never carried out twice.
    if (std::find(mRequesList.begin(), mRequesList.end(), pInst) == mRequesList.end()) {
        mRequesList.push_back(pInst);
    }
}

void CorvaneAd::AddRequestLoad(AdInst* pInst) {
    // Only an idle instance is accepted, so repeated load requests leave one that is loading,
    // ready or showing as it is.
    if (pInst == nullptr || pInst->lifeState != AdLifeState::None) {
        return;
    }
    pInst->lifeState = AdLifeState::RequestLoad;
    Enqueue(pInst);
}

void CorvaneAd::AddRequestShow(AdInst* pInst, AdShowCallback pCallback) {
    if (pInst == nullptr) {
        Answer(pCallback, AdErrorCode::NotInstance);
        return;
    }
    // Besides refusing adverts that are not ready, this protects a show under way: RequestShow
    // does not count as ready, so a second request cannot replace the callback already waiting.
    if (!pInst->HasAd()) {
        Answer(pCallback, AdErrorCode::Loading);
        return;
    }
    pInst->callback = std::move(pCallback);
    pInst->lifeState = AdLifeState::RequestShow;
    // If the loaded event is still waiting in the queue, its entry is reused: its turn then brings
    // Show(), and onAdLoaded is not raised for this load.
    Enqueue(pInst);
}

void CorvaneAd::AddRequestReady(AdInst* pInst) {
    if (pInst == nullptr) {
        return;
    }
    pInst->lifeState = AdLifeState::RequestReady;
    Enqueue(pInst);
}

void CorvaneAd::AddRequestFinish(AdInst* pInst) {
    if (pInst == nullptr) {
        return;
    }
    pInst->lifeState = AdLifeState::RequestFinish;
    Enqueue(pInst);
}

void CorvaneAd::RequestLoadAll() {
    for (const std::unique_ptr<AdInst>& inst : mAllInst) {
        AddRequestLoad(inst.get());
    }
}

void CorvaneAd::LoadWithType(AdType pType) {
    for (const std::unique_ptr<AdInst>& inst : mAllInst) {
        if (inst->curType == pType) {
            AddRequestLoad(inst.get());
        }
    }
}

bool CorvaneAd::HasAdOfType(AdType pType) const {
    return std::any_of(mAllInst.begin(), mAllInst.end(), [pType](const std::unique_ptr<AdInst>& inst) {
        return inst->curType == pType && inst->HasAd();
    });
}

void CorvaneAd::ShowWithType(AdType pType, AdShowCallback pCallback) {
    // The first ready instance wins, in the order the units and their ids were added: with ids
    // "a;b", "b" is shown only while "a" is not ready.
    auto it = std::find_if(mAllInst.begin(), mAllInst.end(), [pType](const std::unique_ptr<AdInst>& inst) {
        return inst->curType == pType && inst->HasAd();
    });
    if (it == mAllInst.end()) {
        // Nothing is queued in this case; the callback runs before this method returns.
        Answer(pCallback, AdErrorCode::Loading);
        return;
    }
    AddRequestShow(it->get(), std::move(pCallback));
}

// ---- The queue ------------------------------------------------------------------------------------------

void CorvaneAd::UpdateFrame() {
    if (mRequesList.empty()) {
        return;
    }
    AdInst* inst = mRequesList.front();
    // The loaded event reaches the game a frame after the network's answer, never inside the answer's
    // frame; the queue waits behind it, first in first out.
    if (inst->lifeState == AdLifeState::RequestReady &&
        inst->lastLoadFrame >= mTimerHost->GetEngine().GetClock().FrameCount()) {
        // An answer from frame 120 stays queued while the count is 120 and can go out from frame
        // 121 on.
        return;
    }
    // Removed before acting, because the work below may queue the same instance again. Finish does
    // so for the next load, and Enqueue would skip it if the old entry were still there.
    mRequesList.pop_front();
    switch (inst->lifeState) {
    case AdLifeState::RequestLoad:
        inst->Load();
        break;
    case AdLifeState::RequestReady:
        // The state stays RequestReady after the event, and HasAd counts that as ready, so the
        // advert can be shown at any later time.
        onAdLoaded.Invoke("CorvaneAd.onAdLoaded", inst->curType);
        break;
    case AdLifeState::RequestShow:
        // The state has to remain RequestShow until the network ends the show, as OnComplateShow
        // ignores an instance in any other state.
        inst->Show();
        break;
    case AdLifeState::RequestFinish:
        Finish(*inst);
        break;
    // An entry whose instance is in one of these states asks for nothing and is simply dropped.
    case AdLifeState::None:
    case AdLifeState::Loading:
    case AdLifeState::Loaded:
    case AdLifeState::Complate:
        break;
    }
}

void CorvaneAd::Finish(AdInst& pInst) {
    if (pInst.callback) {
        // Code and callback are taken out before the caller's code runs. During that call the
        // state is still RequestFinish, so a new show request from the callback cannot pick this
        // instance.
        const AdErrorCode code = pInst.errorCode;
        const AdShowCallback callback = std::move(pInst.callback);
        pInst.callback = nullptr;
        Answer(callback, code);
        pInst.lifeState = AdLifeState::None;
        // Flags of 50 (Shown, ReceivedReward, Closed) with code None report the impression; with
        // NoPurchase added they are 306 and do not. A show without a waiting callback reports none
        // either.
        if (code == AdErrorCode::None && !HasFlag(pInst.showResult, AdShowResult::NoPurchase)) {
            onAdShown.Invoke("CorvaneAd.onAdShown", &mImpressData);
        }
    } else {
        pInst.lifeState = AdLifeState::None;
    }
    // Works only because both branches set None first. If an onAdShown handler has already
    // requested the load, this call changes nothing. mAutoLoad is not consulted: it governs the
    // first load only.
    AddRequestLoad(&pInst);
}

} // namespace Corvane
