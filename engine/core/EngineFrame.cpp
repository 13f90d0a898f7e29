#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace engine {

template <class Call> void Engine::RunPhase(FramePhase phase, Call&& call) {
    const auto& list = mPhaseModules[static_cast<size_t>(phase)];
    // A module may add or remove modules (its own service's dependencies, itself) while it runs, so each
    // turn looks up the next module in order that was there when the pass began and is there still;
    // modules added meanwhile wait for the next pass. The list is sorted by rank, then sequence.
    const uint64_t firstAdded = mNextModuleSequence;
    const auto before = [](const ModuleEntry& a, const ModuleEntry& b) {
        return std::tie(a.rank, a.sequence) < std::tie(b.rank, b.sequence);
    };
    auto next = list.begin();
    while (next != list.end()) {
        if (next->sequence >= firstAdded) {
            ++next;
            continue;
        }
        const ModuleEntry entry = *next;
        call(*entry.module);
        next = std::upper_bound(list.begin(), list.end(), entry, before);
    }
}

template <class Call> void Engine::ForEachStarted(uint8_t hook, Call&& call) {
    // Components added during the pass wait for the next one; destruction is deferred, so no slot
    // empties meanwhile, but a component may deactivate another.
    const size_t count = mComponents.size();
    const std::vector<uint32_t>& list = mHookLists[static_cast<size_t>(std::countr_zero(hook))];
    // A pass may add components (their indices land at the end) but never compacts, so indices stay put.
    const size_t listed = list.size();
    for (size_t k = 0; k < listed; ++k) {
        const size_t i = list[k];
        if (i >= count) {
            break;
        }
        Component* c = mComponents[i];
        if (c != nullptr && c->mStarted && c->IsActiveAndEnabled()) {
            call(*c);
        }
    }
}

void Engine::RunFrame(float realDelta) {
    mInFrame = true;
    mClock.BeginFrame(realDelta);

    // Frame begin: work handed over from other threads, then the modules' completions.
    RunPosted();
    RunPhase(FramePhase::FrameBegin, [](EngineModule& m) { m.OnFrameBegin(); });
    AdvanceAsyncLoads();

    DispatchInput();
    RunStartPass();

    while (mClock.BeginFixedStep()) {
        ForEachStarted(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        RunPhase(FramePhase::FixedStep, [](EngineModule& m) { m.OnFixedStep(Clock::kFixedStep); });
    }
    mClock.EndFixedSteps();

    ForEachStarted(Component::kUpdateHook, [](Component& c) { c.Update(); });
    mScheduler.RunTimerPass();
    const float gameDelta = mClock.DeltaTime();
    const float unscaledDelta = mClock.UnscaledDeltaTime();
    RunPhase(FramePhase::AfterUpdate, [&](EngineModule& m) { m.OnAfterUpdate(gameDelta, unscaledDelta); });
    ForEachStarted(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });

    RunPhase(FramePhase::Layout, [](EngineModule& m) { m.OnLayout(); });
    RunPhase(FramePhase::Render, [](EngineModule& m) { m.OnRender(); });

    // Frame end: the frame's objects settle, then its settings writes land in one transaction.
    FlushDestroyed();
    if (mPendingScene) {
        SwitchScene(std::move(mPendingScene));
    }
    CompactComponents();
    RunPhase(FramePhase::FrameEnd, [](EngineModule& m) { m.OnFrameEnd(); });
    mSettings->Commit();
    mInFrame = false;
}

void Engine::RunFrames(int count, float frameDelta) {
    for (int i = 0; i < count; ++i) {
        RunFrame(frameDelta);
    }
}

void Engine::RunFor(double seconds, float frameDelta) {
    const double end = mClock.RealTime() + seconds - 1e-9;
    while (mClock.RealTime() < end) {
        RunFrame(frameDelta);
    }
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(mPostMutex);
        posted.swap(mPosted);
    }
    for (auto& work : posted) {
        work();
    }
}

void Engine::RunStartPass() {
    // Drained: components added during a Start start in this same pass. Each round goes in creation
    // order, whatever order the components became active in.
    while (!mStartQueue.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(mStartQueue);
        std::erase_if(batch, [](const Handle<Component>& h) { return !h; });
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Handle<Component>& a, const Handle<Component>& b) {
                             return a.Get()->mIndex < b.Get()->mIndex;
                         });
        for (auto& handle : batch) {
            Component* c = handle.Get();
            if (c == nullptr || c->mStarted) {
                continue;
            }
            c->mStartQueued = false;
            if (!c->IsActiveAndEnabled()) {
                continue; // queued again when it becomes active
            }
            c->mStarted = true;
            c->Start();
        }
    }
}

void Engine::DispatchInput() {
    // The queue and the list being delivered trade places, so neither allocates once both have grown.
    std::vector<InputEvent>& events = mInputDelivered;
    events.clear();
    events.swap(mInputQueue);
    events.push_back({InputEventType::Layout, mPointer.position, 0.0f});
    events.push_back({InputEventType::Repaint, mPointer.position, 0.0f});
    for (InputEvent& e : events) {
        switch (e.type) {
        case InputEventType::Press:
            mPointer.down = true;
            mPointer.position = e.position;
            break;
        case InputEventType::Drag:
            mPointer.position = e.position;
            break;
        case InputEventType::Release:
            mPointer.down = false;
            mPointer.position = e.position;
            break;
        default:
            e.position = mPointer.position;
            break;
        }
        e.frameDelta = mClock.DeltaTime();
        RunPhase(FramePhase::Input, [&](EngineModule& m) { m.OnInput(e); });
        ForEachStarted(Component::kInputHook, [&](Component& c) { c.OnInputEvent(e); });
    }
    RunPhase(FramePhase::Input, [](EngineModule& m) { m.OnInputEnd(); });
}

void Engine::QueueInput(InputEventType type, Vector2 position) {
    mInputQueue.push_back({type, position, 0.0f});
}

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(mPostMutex);
    mPosted.push_back(std::move(work));
}

} // namespace engine
