#include "framework/core/UTimer.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/core/ManagerRegister.h"
#include "framework/core/TLogger.h"
#include "framework/core/TransUtil.h"

#include <cassert>
#include <exception>
#include <utility>

namespace Corvane {

UTimer::State::State()
    : sVoPool([](TimerVo& vo) { vo.data = TimerData{}; },
              [](TimerVo& vo) {
                  vo.data = TimerData{};
                  vo.data.isDispose = true;
                  vo.data.isPause = true;
              }) {}

UTimer::State& UTimer::S() {
    static State sState;
    return sState;
}

UTimer::~UTimer() {
    if (S().host.Get() == this) {
        DropAll();
        ManagerRegister::Remove(this);
        S().host.Reset();
    }
}

UTimer* UTimer::current() {
    State& s = S();
    if (UTimer* host = s.host.Get()) {
        return host;
    }
    if (engine::Engine::TryCurrent() == nullptr) {
        return nullptr;
    }
    engine::SceneObject* go = TransUtil::CreateDontSaveGo(kHostName);
    UTimer* host = go->AddComponent<UTimer>();
    s.host = host;
    return host;
}

// ---- Creating and ending timers ---------------------------------------------------------------------------

TimerVo* UTimer::Action(ActionDo::EventCallback<> pCallback, int pDelay, int pCount, int pGap) {
    return Add(TimerType::GameFrame, static_cast<float>(pDelay), pCount, static_cast<float>(pGap),
               std::move(pCallback));
}

TimerVo* UTimer::ActionLate(ActionDo::EventCallback<> pCallback, int pDelay, int pCount, int pGap) {
    return Add(TimerType::GameFrame, static_cast<float>(pDelay), pCount, static_cast<float>(pGap),
               std::move(pCallback));
}

TimerVo* UTimer::Second(ActionDo::EventCallback<> pCallback, float pDelay, int pCount, float pGap) {
    return Add(TimerType::GameSecond, pDelay, pCount, pGap, std::move(pCallback));
}

TimerVo* UTimer::RealSecond(ActionDo::EventCallback<> pCallback, int pDelay, int pCount, int pGap) {
    return Add(TimerType::WorldSecond, static_cast<float>(pDelay), pCount, static_cast<float>(pGap),
               std::move(pCallback));
}

TimerVo* UTimer::Add(TimerType pType, float pDelay, int pCount, float pGap,
                     ActionDo::EventCallback<> pCallback) {
    UTimer* host = current();
    if (host == nullptr) {
        TLogger::Error("UTimer: no engine is running; the timer is not started");
        assert(false && "timer started without an engine");
        return nullptr;
    }
    State& s = S();
    TimerVo* vo = s.sVoPool.Get();
    vo->mSerial = ++s.nextSerial;
    TimerData& data = vo->data;
    data.type = pType;
    data.delay = pDelay;
    data.count = pCount;
    data.gap = pGap;
    data.callback = std::move(pCallback);
    const bool seconds = pType == TimerType::GameSecond || pType == TimerType::WorldSecond;
    data.second = seconds ? host->ClockOf(pType) : 0.0;
    data.delay += data.second;
    s.sTimerList.AddNoMul(vo);
    ++host->mTimerCount;
    return vo;
}

void UTimer::Remove(TimerVo* pVo) {
    if (Contains(pVo)) {
        S().host->TakeOut(pVo);
    }
}

void UTimer::TakeOut(TimerVo* pVo) {
    State& s = S();
    s.sTimerList.Remove(pVo);
    --mTimerCount;
    s.sVoPool.Release(pVo); // drops the callback with the rest of the record
}

bool UTimer::Contains(const TimerVo* pVo) {
    return pVo != nullptr && S().sTimerList.Contains(const_cast<TimerVo*>(pVo));
}

// ---- Holding timers -------------------------------------------------------------------------------------

void UTimer::Pause(TimerVo* pVo) {
    if (Contains(pVo)) {
        pVo->data.isPause = true;
    }
}

void UTimer::Resume(TimerVo* pVo) {
    if (!Contains(pVo)) {
        return;
    }
    TimerData& data = pVo->data;
    data.isPause = false;
    if (data.type == TimerType::GameSecond || data.type == TimerType::WorldSecond) {
        data.second = S().host->ClockOf(data.type);
    }
}

void UTimer::Stop(TimerVo* pVo) {
    if (Contains(pVo)) {
        pVo->data.count = 0;
    }
}

void UTimer::PauseAll() {
    for (TimerVo* vo : S().sTimerList) {
        Pause(vo);
    }
}

void UTimer::ResumeAll() {
    for (TimerVo* vo : S().sTimerList) {
        Resume(vo);
    }
}

void UTimer::StopAll() {
    for (TimerVo* vo : S().sTimerList) {
        Stop(vo);
    }
}

// ---- Clearing -------------------------------------------------------------------------------------------

void UTimer::ClearData(ClearState /*pState*/) {
    DropAll();
}

void UTimer::DropAll() {
    State& s = S();
    // Taken out before the callbacks go, since what they hold may end timers of its own as it goes.
    ExList<TimerVo*> running = std::move(s.sTimerList);
    s.sTimerList = ExList<TimerVo*>();
    for (TimerVo* vo : running) {
        s.sVoPool.Release(vo);
    }
    s.sCallList.clear();
    s.sWillDel.clear();
    s.sVoPool.Clear();
    if (UTimer* host = s.host.Get()) {
        host->mTimerCount = 0;
    }
}

// ---- The passes -----------------------------------------------------------------------------------------

void UTimer::FixedUpdate() {
    OnUpdate(TimerType::GameSecond);
    OnUpdate(TimerType::WorldSecond);
}

void UTimer::Update() {
    OnUpdate(TimerType::GameFrame);
}

void UTimer::LateUpdate() {
    OnUpdate(TimerType::LateFrame);
}

bool UTimer::IsCurrent() const {
    return S().host.Get() == this;
}

double UTimer::ClockOf(TimerType pType) const {
    const engine::Clock& clock = GetEngine().GetClock();
    return pType == TimerType::WorldSecond ? clock.RealTime() : clock.GameTime();
}

bool UTimer::IsLive(const Collected& collected) {
    // Membership first: a handle dropped by ClearData may point at freed storage.
    return Contains(collected.vo) && collected.vo->mSerial == collected.serial;
}

void UTimer::Advance(TimerData& data, double now) {
    if (data.isDispose || data.isPause || data.count == 0) {
        return;
    }
    if (data.type == TimerType::GameFrame || data.type == TimerType::LateFrame) {
        // The frame counter runs during the delay too, so a delay shorter than the gap does not postpone
        // the first call.
        ++data.frame;
        if (data.delay > 0.0) {
            data.delay -= 1.0;
            return;
        }
        if (static_cast<double>(data.frame) >= data.gap) {
            data.frame = 0;
            data.isNeedCall = true;
        }
        return;
    }
    // Deadlines are met as the engine meets its fixed steps: a gap of whole steps (given as a float, so
    // 0.1 is 0.1000000015) falls on its step instead of the one after.
    if (!engine::Clock::IsReached(data.second, data.delay)) {
        data.second = now;
    } else if (engine::Clock::IsReached(now, data.second + data.gap)) {
        data.second = now;
        data.isNeedCall = true;
    }
}

void UTimer::OnUpdate(TimerType pType) {
    State& s = S();
    // Copies of the service (an instantiated host) do not count the timers a second time.
    if (!IsCurrent() || s.sTimerList.Empty()) {
        return;
    }
    if (s.inPass) {
        assert(false && "a timer pass started inside another");
        return;
    }
    s.inPass = true;
    s.sCallList.clear();
    s.sWillDel.clear();
    const bool seconds = pType == TimerType::GameSecond || pType == TimerType::WorldSecond;
    const double now = seconds ? ClockOf(pType) : 0.0;
    for (TimerVo* vo : s.sTimerList) {
        if (vo->data.type != pType) {
            continue;
        }
        Advance(vo->data, now);
        if (vo->data.isNeedCall) {
            s.sCallList.push_back({vo, vo->mSerial});
        }
        if (vo->data.count == 0) {
            s.sWillDel.push_back({vo, vo->mSerial});
        }
    }

    // Callbacks may start, end or clear timers: each handle is checked again before it is touched, and
    // indices are re-read because ClearData empties these lists.
    for (size_t i = 0; i < s.sCallList.size(); ++i) {
        const Collected due = s.sCallList[i];
        if (!IsLive(due)) {
            continue;
        }
        TimerData& data = due.vo->data;
        if (data.count > 0) {
            --data.count;
        }
        // A copy: the callback may end its own timer, which drops the stored one while it runs.
        const ActionDo::EventCallback<> callback = data.callback;
        if (callback) {
            try {
                callback();
            } catch (const std::exception& e) {
                TLogger::LogEx(e, "");
            } catch (...) {
                TLogger::Error("UTimer: a timer callback threw something that is not a std::exception");
            }
        }
        if (IsLive(due)) {
            due.vo->data.isNeedCall = false;
        }
    }

    for (size_t i = 0; i < s.sWillDel.size(); ++i) {
        if (IsLive(s.sWillDel[i])) {
            TakeOut(s.sWillDel[i].vo);
        }
    }
    s.inPass = false;
}

} // namespace Corvane
