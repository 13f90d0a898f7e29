#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvane {

/// The framework's logger: formats its lines and writes them through the engine's one log sink. A
/// formatted line is "h:m:s.ms-F: [Corvane] -->message" with the local time's fields as plain decimal
/// numbers (no leading zeros) and F the engine's frame count modulo 999. Safe from any thread; the flags
/// are set from the main thread.
class TLogger {
public:
    /// A wall-clock reading of the fields the line shows.
    struct LocalTime {
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };
    using TimeSource = std::function<LocalTime()>;

    /// What ToEx raises: the message plus the call stack at the point it was raised.
    class Exception : public std::runtime_error {
    public:
        explicit Exception(const std::string& message);
        /// The call stack captured when the exception was made, one frame a line.
        const std::string& StackTrace() const { return mStackTrace; }

    private:
        std::string mStackTrace;
    };

    /// Debug and DebugNoTime write only while this is set.
    static inline bool useLog = true;
    /// Error, ErrorNoTime and LogEx write only while this is set.
    static inline bool useErrorLog = true;

    /// The formatted line of pMsg for the current local time and engine frame (frame 0 without an engine).
    static std::string GetLogFormat(std::string_view pMsg);
    /// Replaces the local clock the lines read (tests fix it); an empty source restores the system clock.
    static void SetTimeSource(TimeSource source);

    /// Information log of the formatted line, when useLog.
    static void Debug(std::string_view pMsg);
    /// Objects that are not text are not logged (the framework passes them in places; nothing is shown).
    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view>) static void Debug(const T& /*pObj*/) {}
    /// Information log of the bare message, when useLog.
    static void DebugNoTime(std::string_view pMsg);
    /// Warning log of the formatted line, whatever the flags.
    static void Warning(std::string_view pMsg);
    /// Error log of the formatted line, a space and the current call stack, when useErrorLog.
    static void Error(std::string_view pMsg);
    /// Error log of the bare message, a space and the current call stack, when useErrorLog.
    static void ErrorNoTime(std::string_view pMsg);
    /// Error of pMsg, " ", the exception's message, " " and its stack trace (kept by Exception only).
    static void LogEx(const std::exception& pEx, std::string_view pMsg);
    /// Information log of the green advert marker followed by the message.
    static void Ad(std::string_view pMsg);
    /// Information log of the bare message.
    static void Line(std::string_view pMsg);
    static void Pc(std::string_view pMsg);
    /// Throws Exception with the message "TT_" + pMsg.
    [[noreturn]] static void ToEx(std::string_view pMsg);
};

} // namespace Corvane
