/*
 * Manages the coroutine frame's lifetime, its uncaught exceptions and its suspension. A Routine
 * destroys the frame it holds unless Release gave it away.
 */
#include "engine/core/Routine.h"

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

#include <string>

namespace engine {

// Logs and does not rethrow, so the routine just ends and whoever resumed it carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (mHandle) {
            mHandle.destroy();
        }
        mHandle = other.mHandle;
        other.mHandle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) {
        mHandle.destroy();
    }
}

void RoutineAwaiter::await_suspend(Routine::HandleType handle) noexcept {
    auto& promise = handle.promise();
    // The wake kind and condition are stored first, because PrepareWake is handed this promise.
    promise.wake = wake;
    promise.condition = std::move(condition);
    if (promise.scheduler != nullptr) {
        promise.scheduler->PrepareWake(promise, seconds);
    }
}

} // namespace engine
