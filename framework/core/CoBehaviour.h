#pragma once

#include "engine/core/Component.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane {

/// An action waiting for its game time.
struct DelayedQueueItem {
    /// Game time at which the action falls due, in seconds.
    double time = 0.0;
    std::function<void()> action;
};

/// Runs queued actions on the main thread, once per frame in its Update: first everything queued since
/// the last frame, in queue order, then every delayed action whose game time has come, in queue order.
/// Actions queued while a batch runs wait for the next frame. The queues may be filled from any thread.
class CoBehaviour : public engine::ComponentOf<CoBehaviour> {
public:
    CoBehaviour() = default;
    /// A copy starts with empty queues: queued work belongs to the runner it was given to.
    CoBehaviour(const CoBehaviour& other) : ComponentOf(other) {}
    ~CoBehaviour() override;

    /// Queues pAction for the next Update when |pDelay| is at most 0.001 s, otherwise for the first
    /// Update at which game time has reached now + pDelay seconds. Safe from any thread.
    void DelayCall(std::function<void()> pAction, float pDelay);

    void Awake() override;
    void Update() override;

private:
    /// Runs one action; false (after logging) when it threw.
    static bool RunAction(const std::function<void()>& action);

    std::mutex mActionsLock;
    std::vector<std::function<void()>> mActions;
    std::vector<std::function<void()>> mCurrentActions;
    std::mutex mDelayedLock;
    std::vector<DelayedQueueItem> mDelayed;
    std::vector<DelayedQueueItem> mCurrentDelayed;

    // Other threads may not read the engine's clock: they date their delayed items by the game time
    // this runner saw at its last Update.
    std::thread::id mMainThread;
    std::atomic<double> mGameTime{0.0};
};

} // namespace Corvane
