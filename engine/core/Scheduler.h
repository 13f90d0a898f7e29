#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;
class Component;

/// Runs the routines and the repeating calls of components, in the frame's timer pass. Owned by the
/// engine; components reach it through their own StartRoutine/Repeat.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : mClock(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Takes the routine, runs it up to its first suspension and keeps it until it ends or is stopped.
    RoutineHandle Start(Routine routine, Component* owner);
    /// Stops one routine (at once, or as soon as it suspends if it is the one running now).
    void Stop(RoutineHandle handle);
    /// Stops every routine of this owner.
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    /// Calls `fn` after `first` seconds of game time, then every `every` seconds; `every` <= 0 calls once.
    void Repeat(Component* owner, std::string name, double first, double every, std::function<void()> fn);
    /// Stops every repeating call of this name on this owner.
    void CancelRepeat(const Component* owner, std::string_view name);
    /// Stops every repeating call of this owner.
    void CancelAllRepeats(const Component* owner);
    bool IsRepeating(const Component* owner, std::string_view name) const;

    /// The frame's timer pass: due repeating calls, then due routines, each in start order. Calls and
    /// routines started during the pass wait for the next one.
    void RunTimerPass();

    size_t RoutineCount() const { return mRoutines.size(); }
    size_t RepeatCount() const { return mRepeats.size(); }

    /// Called by a suspending routine to record when it wants to wake.
    void PrepareWake(Routine::promise_type& promise, double seconds);

private:
    struct RoutineEntry {
        Routine::HandleType handle;
        Handle<Component> owner;
        bool running = false;
        bool stopRequested = false;
    };
    struct RepeatEntry {
        Handle<Component> owner;
        const Component* ownerKey = nullptr;
        std::string name;
        double due = 0.0;
        double every = 0.0;
        std::function<void()> fn;
        bool cancelled = false;
    };

    bool IsDue(const Routine::promise_type& promise) const;
    void Resume(uint64_t id);
    void Finish(std::map<uint64_t, RoutineEntry>::iterator it);
    void SweepRepeats();

    const Clock& mClock;
    uint64_t mNextId = 1;
    std::map<uint64_t, RoutineEntry> mRoutines;
    std::vector<std::unique_ptr<RepeatEntry>> mRepeats;
    bool mInPass = false;
};

} // namespace engine
