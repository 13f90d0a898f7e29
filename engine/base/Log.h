#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The one log sink of the process: every line goes to stderr (unless muted) and to the log file, if one
/// is open, and to the listeners. Safe to call from any thread.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    /// Writes one line at the given level.
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Appends every line to this file from now on (an empty path closes it). Returns false when the file
    /// cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    /// Stops or resumes copying lines to stderr (tests and quiet tools mute it).
    static void SetStderr(bool enabled);
    /// Adds a listener that sees every line; returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    /// The first 80 characters of a text from outside (an address, a page's message), with anything
    /// unprintable replaced by '?' and "..." when cut, so that a log line shows it safely.
    static std::string Excerpt(std::string_view text);
    /// An address as log lines show it: without its query, its fragment and any credentials before the
    /// host, which carry device and account ids and tokens.
    static std::string Address(std::string_view url);
};

} // namespace engine
