#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "framework/core/ActionDo.h"
#include "framework/core/ClearState.h"
#include "framework/core/ExList.h"
#include "framework/core/IManager.h"
#include "framework/core/ObjectPool.h"
#include "framework/core/TimerType.h"
#include "framework/core/TimerVo.h"

#include <cstdint>
#include <vector>

namespace Corvane {

/// The framework's timer service: callbacks after a delay and then repeatedly, counted in rendered frames,
/// seconds of game time or real seconds. It is a component of the persistent object "[UTimerGo]", made on
/// the current engine at the first timer; the object's update counts frame timers, every physics step
/// counts game-second then real-second timers, the late update counts late-frame timers. When the object
/// goes (with its engine) every timer goes with it. Real-second timers are counted in physics steps too,
/// so they stand still while the time scale is 0. Main thread only.
///
/// Handles are pooled: a handle must not be kept after its timer has ended. Every operation checks that a
/// handle still names a running timer before touching it, so a stale handle is ignored, never followed.
class UTimer : public engine::ComponentOf<UTimer>, public IManager {
public:
    static constexpr const char* kHostName = "[UTimerGo]";

    /// A frame timer: waits pDelay frames, then calls every pGap frames, pCount times (negative: for ever).
    /// nullptr (and an error line) when no engine runs.
    static TimerVo* Action(ActionDo::EventCallback<> pCallback, int pDelay, int pCount, int pGap);
    /// The same frame timer as Action.
    static TimerVo* ActionLate(ActionDo::EventCallback<> pCallback, int pDelay, int pCount, int pGap);
    /// A game-time timer: first call pGap seconds after the pDelay seconds have run out, then every pGap.
    static TimerVo* Second(ActionDo::EventCallback<> pCallback, float pDelay, int pCount, float pGap);
    /// Like Second on the real-time clock (seconds since start-up).
    static TimerVo* RealSecond(ActionDo::EventCallback<> pCallback, int pDelay, int pCount, int pGap);

    /// Ends the timer at once and returns its handle to the pool.
    static void Remove(TimerVo* pVo);
    /// Holds the timer: it neither counts nor calls until resumed.
    static void Pause(TimerVo* pVo);
    /// Lets a held timer run on; a second timer's gap starts again from now.
    static void Resume(TimerVo* pVo);
    /// Ends the timer at its next pass, without another call.
    static void Stop(TimerVo* pVo);
    /// Pause, Resume or Stop every running timer.
    static void PauseAll();
    static void ResumeAll();
    static void StopAll();
    /// Whether the handle names a running timer (compares the handle only, never reads through it).
    static bool Contains(const TimerVo* pVo);

    /// The service, created on the current engine on first use (and again once that engine is gone);
    /// nullptr when no engine runs.
    static UTimer* current();

    /// Running timers.
    int TimerCount() const { return mTimerCount; }

    /// Cleared early among the long-lived managers.
    int priority() const override { return 3; }
    /// Drops every timer and empties the handle pool.
    void ClearData(ClearState pState) override;

    /// Each physics step: the game-second pass, then the real-second pass.
    void FixedUpdate() override;
    /// Each frame: the frame pass.
    void Update() override;
    /// Each frame's late phase: the late-frame pass.
    void LateUpdate() override;
    /// The service's timers end with it.
    ~UTimer() override;

private:
    // A handle as collected by a pass, with the creation it belonged to.
    struct Collected {
        TimerVo* vo;
        uint64_t serial;
    };
    struct State {
        ExList<TimerVo*> sTimerList; // running timers in creation order
        std::vector<Collected> sCallList;
        std::vector<Collected> sWillDel;
        ObjectPool<TimerVo> sVoPool;
        engine::Handle<UTimer> host; // the service the current timers run on
        bool inPass = false;
        uint64_t nextSerial = 0;
        State();
    };

    // Reached through a function so that timers may be made from static initialisers.
    static State& S();
    static TimerVo* Add(TimerType pType, float pDelay, int pCount, float pGap,
                        ActionDo::EventCallback<> pCallback);
    static bool IsLive(const Collected& collected);
    static void Advance(TimerData& data, double now);
    static void DropAll();
    bool IsCurrent() const;
    double ClockOf(TimerType pType) const;
    void OnUpdate(TimerType pType);
    void TakeOut(TimerVo* pVo);

    int mTimerCount = 0;
};

} // namespace Corvane
