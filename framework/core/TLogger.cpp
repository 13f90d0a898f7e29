/*
 * Formats log lines, attaches call stacks to errors and passes the text to the engine's log.
 * GetLogFormat builds the time and frame prefix from Now, which reads either the installed time
 * source or the system clock. For errors, CaptureStack collects return addresses, one shared
 * FrameNames cache turns them into text, and WithStack appends the result to the line. The time
 * source and the name cache each have their own mutex, since lines may come from any thread.
 */
#include "framework/core/TLogger.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#if __has_include(<execinfo.h>)
#include <cxxabi.h>
#include <execinfo.h>
#include <link.h>
// Without this macro CaptureStack returns an empty string, and error lines go out with no stack.
#define CORVANE_HAS_BACKTRACE 1
#endif

namespace Corvane {
namespace {

constexpr std::string_view kTag = "[Corvane] -->";
constexpr std::string_view kAdMarker = "<color=#00ff44>VKSN___AD</color>";

struct TimeState {
    std::mutex mutex;
    TLogger::TimeSource source;
};

TimeState& Time() {
    static TimeState state;
    return state;
}

TLogger::LocalTime SystemLocalTime() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceEpoch = now.time_since_epoch();
    // Whole milliseconds less whole seconds leaves the fraction: 12345 ms less 12 s gives 345.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch) -
              std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms.count())};
}

TLogger::LocalTime Now() {
    TimeState& state = Time();
    std::lock_guard lock(state.mutex);
    // The source runs under the lock, so it must not format a log line or call SetTimeSource
    // itself: the mutex is not recursive.
    return state.source ? state.source() : SystemLocalTime();
}

#ifdef CORVANE_HAS_BACKTRACE
// backtrace_symbols gives "file(mangled+offset) [address]"; the demangled name is what a reader wants.
std::string DescribeFrame(const char* symbol) {
    std::string_view text(symbol);
    size_t open = text.find('(');
    size_t plus = text.find('+', open == std::string_view::npos ? 0 : open);
    // A frame without a symbol name, such as "game(+0x1c) [0x5500]", has its plus right after the
    // parenthesis and is kept as it stands.
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) {
        return std::string(text);
    }
    std::string mangled(text.substr(open + 1, plus - open - 1));
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) {
        std::free(demangled);
        return std::string(text);
    }
    // Only the name is swapped: "game(_Z3foov+0x1c) [0x5500]" becomes "game(foo()+0x1c) [0x5500]".
    std::string described =
        std::string(text.substr(0, open + 1)) + demangled + std::string(text.substr(plus));
    std::free(demangled);
    return described;
}
#endif

#ifdef CORVANE_HAS_BACKTRACE
// How many shared objects have been unloaded from the process so far (the loader counts them).
unsigned long long UnloadCount() {
    unsigned long long unloads = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* data) {
            // A loader may pass a shorter struct that lacks this field; the count then stays 0.
            if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
                *static_cast<unsigned long long*>(data) = info->dlpi_subs;
            }
            return 1; // the counter is the same in every entry
        },
        &unloads);
    return unloads;
}

// Naming a return address walks the symbol tables of its object (dladdr), which costs far more than the
// capture itself, and error lines come from a few places, so each address is named once. The names stay
// right as long as no object is unloaded: after that an address may belong to other code, and they are
// named afresh.
class FrameNames {
public:
    /// The described frames of `frames`, one a line.
    std::string Describe(void* const* frames, int count) {
        std::lock_guard lock(mMutex);
        const unsigned long long unloads = UnloadCount();
        // Emptied only before the lookup, so that each name the final loop reads with at() is
        // still there; the map can therefore exceed the limit by one stack.
        if (unloads != mUnloads || mNames.size() > kMaxNames) {
            mNames.clear();
            mUnloads = unloads;
        }
        std::vector<void*> unnamed;
        for (int i = 0; i < count; ++i) {
            if (mNames.find(frames[i]) == mNames.end()) {
                // A recursive call can list one address several times; emplace below keeps the
                // first name and ignores the repeats.
                unnamed.push_back(frames[i]);
            }
        }
        if (!unnamed.empty()) {
            char** symbols = backtrace_symbols(unnamed.data(), static_cast<int>(unnamed.size()));
            if (symbols == nullptr) {
                return {};
            }
            for (size_t i = 0; i < unnamed.size(); ++i) {
                mNames.emplace(unnamed[i], DescribeFrame(symbols[i]));
            }
            // The array and its strings are one allocation, so the strings are not freed singly.
            std::free(symbols);
        }
        std::string stack;
        for (int i = 0; i < count; ++i) {
            if (!stack.empty()) {
                stack += '\n';
            }
            stack += mNames.at(frames[i]);
        }
        return stack;
    }

private:
    // Far more addresses than the game's error lines pass through; a bound all the same.
    static constexpr size_t kMaxNames = 16384;

    std::mutex mMutex;
    unsigned long long mUnloads = 0;
    std::unordered_map<void*, std::string> mNames;
};
#endif

// `skip` leaves out the frames of the logger itself.
std::string CaptureStack(int skip) {
#ifdef CORVANE_HAS_BACKTRACE
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    // Frame 0 is this function, hence the extra one. Error passes 1, which drops frames 0 and 1
    // and starts the stack at its caller; of 10 captured frames 8 remain. A helper put between a
    // logging method and this call needs a higher skip.
    if (count <= skip + 1) {
        return {};
    }
    static FrameNames names;
    return names.Describe(frames + skip + 1, count - skip - 1);
#else
    (void)skip;
    return {};
#endif
}

std::string WithStack(std::string line, const std::string& stack) {
    if (!stack.empty()) {
        line += ' ';
        line += stack;
    }
    return line;
}

} // namespace

// Skips one frame more than Error does, for ToEx, so the stack starts at the code that called
// ToEx.
TLogger::Exception::Exception(const std::string& message)
    : std::runtime_error(message), mStackTrace(CaptureStack(2)) {}

std::string TLogger::GetLogFormat(std::string_view pMsg) {
    LocalTime t = Now();
    engine::Engine* engine = engine::Engine::TryCurrent();
    // Stays within 0 to 998. At 09:05:07.042 in frame 1000, the message "hi" gives "9:5:7.42-1:
    // [Corvane] -->hi".
    long long frame = engine != nullptr ? engine->GetClock().FrameCount() % 999 : 0;
    std::string line = std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
                       std::to_string(t.second) + "." + std::to_string(t.millisecond) + "-" +
                       std::to_string(frame) + ": ";
    line += kTag;
    line += pMsg;
    return line;
}

void TLogger::SetTimeSource(TimeSource source) {
    TimeState& state = Time();
    std::lock_guard lock(state.mutex);
    state.source = std::move(source);
}

void TLogger::Debug(std::string_view pMsg) {
    if (useLog) {
        engine::Log::Info(GetLogFormat(pMsg));
    }
}

void TLogger::DebugNoTime(std::string_view pMsg) {
    if (useLog) {
        engine::Log::Info(pMsg);
    }
}

void TLogger::Warning(std::string_view pMsg) {
    engine::Log::Warning(GetLogFormat(pMsg));
}

void TLogger::Error(std::string_view pMsg) {
    // Tested first, so a disabled error log does not pay for capturing and naming the stack.
    if (useErrorLog) {
        engine::Log::Error(WithStack(GetLogFormat(pMsg), CaptureStack(1)));
    }
}

void TLogger::ErrorNoTime(std::string_view pMsg) {
    if (useErrorLog) {
        engine::Log::Error(WithStack(std::string(pMsg), CaptureStack(1)));
    }
}

void TLogger::LogEx(const std::exception& pEx, std::string_view pMsg) {
    if (!useErrorLog) {
        return;
    }
    // For an Exception the line holds two stacks: where it was made, then where it was logged.
    // Other exceptions contribute only their message, followed by the separating space.
    const auto* own = dynamic_cast<const Exception*>(&pEx);
    std::string text = std::string(pMsg) + " " + pEx.what() + " " + (own != nullptr ? own->StackTrace() : "");
    engine::Log::Error(WithStack(GetLogFormat(text), CaptureStack(1)));
}

void TLogger::Ad(std::string_view pMsg) {
    // Ignores useLog, unlike Debug, and adds no time prefix.
    engine::Log::Info(std::string(kAdMarker) + std::string(pMsg));
}

void TLogger::Line(std::string_view pMsg) {
    engine::Log::Info(pMsg);
}

void TLogger::Pc(std::string_view pMsg) {
    engine::Log::Info(pMsg);
}

void TLogger::ToEx(std::string_view pMsg) {
    throw Exception("TT_" + std::string(pMsg));
}

} // namespace Corvane
