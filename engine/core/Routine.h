#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Scheduler;

/// How a suspended routine wants to be woken.
enum class RoutineWake { Now, GameTime, RealTime, NextFrame, Condition };

/// A C++20 coroutine owned by a component: write `Routine Foo() { co_await Wait(1.0f); ... }` and start it
/// with Component::StartRoutine(Foo()). The body does not run until it is started; starting runs it up to
/// its first suspension at once. A Routine that is never started is destroyed with its frame.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint64_t id = 0;
        RoutineWake wake = RoutineWake::Now;
        double due = 0.0;
        int64_t frame = 0;
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType handle) : mHandle(handle) {}
    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    HandleType Release() {
        HandleType h = mHandle;
        mHandle = nullptr;
        return h;
    }

private:
    HandleType mHandle = nullptr;
};

/// Identifies a started routine, for StopRoutine. A default handle names no routine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Awaitable that suspends a routine; the scheduler wakes it as `wake` says.
struct RoutineAwaiter {
    RoutineWake wake;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle) noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first timer pass at which game time has advanced by `seconds` (stands still at time
/// scale 0).
inline RoutineAwaiter Wait(double seconds) {
    return {RoutineWake::GameTime, seconds, {}};
}
/// Resumes once `seconds` of real (unscaled) time have passed.
inline RoutineAwaiter WaitRealtime(double seconds) {
    return {RoutineWake::RealTime, seconds, {}};
}
/// Resumes in the next frame's timer pass.
inline RoutineAwaiter NextFrame() {
    return {RoutineWake::NextFrame, 0.0, {}};
}
/// Resumes in the first timer pass at which `condition` returns true (checked once per pass).
inline RoutineAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWake::Condition, 0.0, std::move(condition)};
}

} // namespace engine
