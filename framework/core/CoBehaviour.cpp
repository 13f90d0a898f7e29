/*
 * Runs work queued from other code on the main thread, in two stages per Update: immediate
 * actions, then delayed ones that have fallen due. Each queue has its own mutex, held only while
 * items are moved in or out, never while an action runs. An action that throws is logged and
 * dropped, and the remainder of its batch goes back to the front of its queue.
 */
#include "framework/core/CoBehaviour.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "framework/core/MonoCenter.h"
#include "framework/core/TLogger.h"

#include <cmath>
#include <exception>
#include <iterator>

namespace Corvane {

CoBehaviour::~CoBehaviour() {
    MonoCenter::OnRunnerDestroyed(this);
}

void CoBehaviour::Awake() {
    mMainThread = std::this_thread::get_id();
    // Gives other threads a game time to date their delayed items by before the first Update has
    // run.
    mGameTime.store(GetEngine().GetClock().GameTime());
}

void CoBehaviour::DelayCall(std::function<void()> pAction, float pDelay) {
    // The test is on the magnitude, so a delay of -1 also goes to the delayed queue, dated one
    // second in the past.
    if (std::fabs(pDelay) > 0.001f) {
        double now =
            std::this_thread::get_id() == mMainThread ? GetEngine().GetClock().GameTime() : mGameTime.load();
        std::lock_guard lock(mDelayedLock);
        mDelayed.push_back({now + pDelay, std::move(pAction)});
        return;
    }
    std::lock_guard lock(mActionsLock);
    mActions.push_back(std::move(pAction));
}

void CoBehaviour::Update() {
    const double now = GetEngine().GetClock().GameTime();
    mGameTime.store(now);

    {
        std::lock_guard lock(mActionsLock);
        // Swapping empties the shared queue in one step. The actions then run without the lock,
        // which lets them call DelayCall themselves; std::mutex cannot be locked again by its
        // holder.
        mCurrentActions.swap(mActions);
    }
    for (size_t i = 0; i < mCurrentActions.size(); ++i) {
        if (mCurrentActions[i] && !RunAction(mCurrentActions[i])) {
            // A failing action ends this frame's work; what it left unrun goes first next frame.
            std::lock_guard lock(mActionsLock);
            // If the second of A, B, C throws, only C returns to the queue, ahead of anything
            // added meanwhile; B is not retried. The return below also puts off the delayed
            // actions until a later Update.
            mActions.insert(mActions.begin(), std::make_move_iterator(mCurrentActions.begin() + i + 1),
                            std::make_move_iterator(mCurrentActions.end()));
            mCurrentActions.clear();
            return;
        }
    }
    mCurrentActions.clear();

    {
        std::lock_guard lock(mDelayedLock);
        std::vector<DelayedQueueItem> waiting;
        for (DelayedQueueItem& item : mDelayed) {
            (engine::Clock::IsReached(now, item.time) ? mCurrentDelayed : waiting).push_back(std::move(item));
        }
        // Items not yet due keep their relative order. Due items run in the order they were
        // queued, not by due time.
        mDelayed.swap(waiting);
    }
    for (size_t i = 0; i < mCurrentDelayed.size(); ++i) {
        if (mCurrentDelayed[i].action && !RunAction(mCurrentDelayed[i].action)) {
            // Still due, so they come first in the next frame's collection.
            std::lock_guard lock(mDelayedLock);
            mDelayed.insert(mDelayed.begin(), std::make_move_iterator(mCurrentDelayed.begin() + i + 1),
                            std::make_move_iterator(mCurrentDelayed.end()));
            break;
        }
    }
    // Reached after a failure too, so that leftover moved-from items do not mix with the next
    // frame's batch.
    mCurrentDelayed.clear();
}

bool CoBehaviour::RunAction(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        TLogger::LogEx(
            e, "CoBehaviour: a queued action failed; the rest of this frame's actions run next frame.");
    } catch (...) {
        TLogger::Error(
            "CoBehaviour: a queued action failed with an unknown exception; the rest of this frame's "
            "actions run next frame.");
    }
    return false;
}

} // namespace Corvane
