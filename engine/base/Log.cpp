#include "engine/base/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
        }
        if (s.file != nullptr) {
            std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
            std::fflush(s.file);
        }
        listeners = s.listeners;
    }
    for (auto& [id, listener] : listeners) {
        listener(level, message);
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() { OpenFile(""); }

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

std::string Log::Excerpt(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 80)) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
    }
    return text.size() > 80 ? out + "..." : out;
}

} // namespace engine
