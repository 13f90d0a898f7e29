#pragma once

#include "engine/core/EngineModule.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// One operation asked of a stand-in in recording mode: its name ("Init", "SendEvent", ...) and its
/// argument as text ("" when it has none).
struct SdkCall {
    std::string name;
    std::string argument;
    bool operator==(const SdkCall&) const = default;
};

/// Common ground of the desktop stand-ins of outside SDKs (attribution, push, analytics, crash reports):
/// answers delivered on the main thread in a later frame, what the real service would persist kept in the
/// folder "sdk" of the engine's data directory, readable JSON-lines logs of what was reported, and a
/// recording mode in which every operation is kept for tests. Main thread only.
class SdkStandIn : public EngineModule {
public:
    /// Plugs into `engine`'s frame; `engine` must outlive this.
    explicit SdkStandIn(Engine& engine);
    ~SdkStandIn() override;
    SdkStandIn(const SdkStandIn&) = delete;
    SdkStandIn& operator=(const SdkStandIn&) = delete;

    /// Starts or stops keeping every operation in Calls() (off by default).
    void SetRecording(bool recording) { mRecording = recording; }
    bool Recording() const { return mRecording; }
    const std::vector<SdkCall>& Calls() const { return mCalls; }
    /// Number of recorded calls of this operation.
    std::size_t CountCalls(std::string_view name) const;
    void ClearCalls() { mCalls.clear(); }

    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    /// Runs the answers that are due.
    void OnFrameBegin() override;

    /// Milliseconds since 1970-01-01 UTC, now.
    static int64_t NowMillis();
    /// UTC "yyyy-MM-dd HH:mm:ss.SSS" of a time in milliseconds since 1970 (the services' time format).
    static std::string UtcText(int64_t millis);
    /// A deployment setting read as seconds; `fallback` when it is unset, not a number or negative.
    static double SettingSeconds(std::string_view key, double fallback);

protected:
    Engine& GetEngine() const { return mEngine; }
    /// Keeps the operation when recording.
    void Record(std::string name, std::string argument = {});
    /// Runs `answer` on the main thread at the start of the first frame after `seconds` of real time have
    /// passed; never inside the current call, at the earliest in the next frame. Pending answers are
    /// dropped with the stand-in.
    void Later(double seconds, std::function<void()> answer);

    /// Path of a file in the stand-ins' folder of the data directory; "" without a data directory.
    std::string DataFile(std::string_view fileName) const;
    /// The JSON object kept in the file, or nothing when there is none; a damaged file is logged and
    /// reads as none.
    std::optional<nlohmann::json> ReadState(std::string_view fileName) const;
    /// Replaces the file's content with `state` (through a temporary file, so a crash leaves the old or
    /// the new content). False, with a log line, when it cannot be written or there is no data directory.
    bool WriteState(std::string_view fileName, const nlohmann::json& state) const;
    /// Appends one compact JSON line to the file. False, with a log line, when it cannot be written or
    /// there is no data directory.
    bool AppendLine(std::string_view fileName, const std::string& line) const;

private:
    struct Pending {
        double due = 0.0;
        std::function<void()> answer;
    };

    Engine& mEngine;
    bool mRecording = false;
    std::vector<SdkCall> mCalls;
    std::vector<Pending> mPending;
};

} // namespace engine
