#pragma once

#include "engine/base/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// Records every engine log line written while it lives (from any thread).
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        mId = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mMutex);
            mLines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(mId); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(mMutex);
        return mLines;
    }
    /// The texts of the lines of one level, in order.
    std::vector<std::string> Of(engine::LogLevel level) const {
        std::vector<std::string> texts;
        for (const Line& line : Lines()) {
            if (line.level == level) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    std::vector<std::string> Errors() const { return Of(engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Of(engine::LogLevel::Warning); }
    /// Lines of this level exactly equal to `text`.
    int Count(engine::LogLevel level, std::string_view text) const {
        std::vector<std::string> texts = Of(level);
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    /// True when some line of any level contains `fragment`.
    bool Contains(std::string_view fragment) const {
        std::vector<Line> lines = Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
    }
    void Clear() {
        std::lock_guard lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
    int mId = 0;
};

} // namespace testsupport
