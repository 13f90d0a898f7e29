/*
 * Runs coroutines and repeating callbacks against the game clock. A routine is resumed once when
 * started; when it suspends, its promise records what it waits for, and RunTimerPass later tests
 * that record and resumes it. Callbacks may start, stop or cancel work while a pass is under way,
 * so removing running work is deferred and the pass works from a fixed count and a list of ids.
 */
#include "engine/core/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"

#include <algorithm>

namespace engine {

// The map holds bare coroutine handles, so dropping the entries alone would leak the coroutine
// frames.
Scheduler::~Scheduler() {
    for (auto& [id, entry] : mRoutines) {
        entry.handle.destroy();
    }
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
    Routine::HandleType handle = routine.Release();
    if (!handle) {
        return {};
    }
    uint64_t id = mNextId++;
    auto& promise = handle.promise();
    // The promise is filled in and the entry stored before the first resume, because Resume finds
    // the routine by id. A body that never suspends has already finished when the handle is
    // returned.
    promise.scheduler = this;
    promise.id = id;
    mRoutines.emplace(id, RoutineEntry{handle, Handle<Component>(owner)});
    Resume(id);
    return {id};
}

void Scheduler::Resume(uint64_t id) {
    auto it = mRoutines.find(id);
    if (it == mRoutines.end()) {
        return;
    }
    // While this is set, Stop only leaves a request: destroying a coroutine that is executing is
    // undefined behaviour.
    it->second.running = true;
    it->second.handle.resume();
    // The body may have started or stopped other routines: look the entry up again.
    it = mRoutines.find(id);
    if (it == mRoutines.end()) {
        return;
    }
    it->second.running = false;
    if (it->second.handle.done() || it->second.stopRequested) {
        Finish(it);
    }
}

void Scheduler::Finish(std::map<uint64_t, RoutineEntry>::iterator it) {
    // The handle is copied out because erase frees the entry. With the entry gone first,
    // destructors run by destroy() that call back into the scheduler no longer find this id.
    Routine::HandleType handle = it->second.handle;
    mRoutines.erase(it);
    handle.destroy();
}

void Scheduler::Stop(RoutineHandle routine) {
    auto it = mRoutines.find(routine.id);
    if (it == mRoutines.end()) {
        return;
    }
    if (it->second.running) {
        it->second.stopRequested = true;
        return;
    }
    Finish(it);
}

void Scheduler::StopAll(const Component* owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, entry] : mRoutines) {
        // Ids are gathered first because Stop erases from the map. Routines whose owner no longer
        // exists are stopped as well.
        if (entry.owner.Get() == owner || !entry.owner) {
            ids.push_back(id);
        }
    }
    for (uint64_t id : ids) {
        Stop({id});
    }
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    auto it = mRoutines.find(routine.id);
    return it != mRoutines.end() && !it->second.stopRequested;
}

void Scheduler::PrepareWake(Routine::promise_type& promise, double seconds) {
    switch (promise.wake) {
    case RoutineWake::GameTime:
        promise.due = mClock.GameTime() + seconds;
        break;
    case RoutineWake::RealTime:
        promise.due = mClock.RealTime() + seconds;
        break;
    default:
        break;
    }
    // NextFrame compares against this: suspended in frame 10, the routine is due once the count
    // reaches 11.
    promise.frame = mClock.FrameCount();
}

bool Scheduler::IsDue(const Routine::promise_type& promise) const {
    switch (promise.wake) {
    case RoutineWake::Now:
        return true;
    case RoutineWake::GameTime:
        return Clock::IsReached(mClock.GameTime(), promise.due);
    case RoutineWake::RealTime:
        return Clock::IsReached(mClock.RealTime(), promise.due);
    case RoutineWake::NextFrame:
        return mClock.FrameCount() > promise.frame;
    case RoutineWake::Condition:
        return !promise.condition || promise.condition();
    }
    return true;
}

void Scheduler::Repeat(Component* owner, std::string name, double first, double every,
                       std::function<void()> fn) {
    auto entry = std::make_unique<RepeatEntry>();
    entry->owner = Handle<Component>(owner);
    entry->ownerKey = owner;
    entry->name = std::move(name);
    entry->due = mClock.GameTime() + std::max(first, 0.0);
    entry->every = every;
    entry->fn = std::move(fn);
    mRepeats.push_back(std::move(entry));
}

void Scheduler::CancelRepeat(const Component* owner, std::string_view name) {
    for (auto& entry : mRepeats) {
        if (entry->ownerKey == owner && entry->name == name) {
            entry->cancelled = true;
        }
    }
    // During a pass, RunTimerPass indexes this list and holds a raw entry pointer, so entries are
    // only marked here and its own sweep removes them.
    if (!mInPass) {
        SweepRepeats();
    }
}

void Scheduler::CancelAllRepeats(const Component* owner) {
    for (auto& entry : mRepeats) {
        if (entry->ownerKey == owner) {
            entry->cancelled = true;
        }
    }
    if (!mInPass) {
        SweepRepeats();
    }
}

bool Scheduler::IsRepeating(const Component* owner, std::string_view name) const {
    return std::any_of(mRepeats.begin(), mRepeats.end(), [&](const auto& entry) {
        return !entry->cancelled && entry->ownerKey == owner && entry->name == name;
    });
}

void Scheduler::SweepRepeats() {
    std::erase_if(mRepeats, [](const auto& entry) { return entry->cancelled || !entry->owner; });
}

void Scheduler::RunTimerPass() {
    mInPass = true;
    const double now = mClock.GameTime();
    const size_t repeatCount = mRepeats.size();
    for (size_t i = 0; i < repeatCount; ++i) {
        // Entries are heap-allocated, so this pointer stays valid when fn adds a repeat and the
        // vector grows.
        RepeatEntry* entry = mRepeats[i].get();
        // A long frame owes several calls; each one is made so that counts follow game time.
        while (!entry->cancelled && entry->owner && Clock::IsReached(now, entry->due)) {
            // The schedule moves on before fn runs, so a one-shot call is no longer reported by
            // IsRepeating inside its own callback. With due 1.0, every 0.5 and now 2.1, fn runs
            // three times and due ends at 2.5.
            if (entry->every <= 0.0) {
                entry->cancelled = true;
            } else {
                entry->due += entry->every;
            }
            entry->fn();
        }
    }
    SweepRepeats();

    std::vector<uint64_t> due;
    due.reserve(mRoutines.size());
    for (auto& [id, entry] : mRoutines) {
        if (!entry.running && IsDue(entry.handle.promise())) {
            due.push_back(id);
        }
    }
    for (uint64_t id : due) {
        auto it = mRoutines.find(id);
        if (it == mRoutines.end()) {
            continue;
        }
        Component* owner = it->second.owner.Get();
        // A due routine whose owner is gone or inactive is ended for good, not paused. Repeating
        // calls only need the owner to exist.
        if (owner == nullptr || !owner->IsObjectActive()) {
            Finish(it);
            continue;
        }
        Resume(id);
    }
    mInPass = false;
}

} // namespace engine
