#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

/// Asks `done` again and again, a millisecond apart, until it holds or `deadline` of real time has passed;
/// returns whether it held. `done` may advance the work it waits for (poll a client, run a frame). The
/// deadline only ends a hung test: tests assert on what happened, never on how long it took.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::steady_clock::duration deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
