#include "engine/sdk/SdkStandIn.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kFolder = "sdk";
} // namespace

SdkStandIn::SdkStandIn(Engine& engine) : mEngine(engine) {
    // Paired with RemoveModule in the destructor, so the engine does not go on calling a destroyed
    // object.
    mEngine.AddModule(this);
}

SdkStandIn::~SdkStandIn() {
    mEngine.RemoveModule(this);
}

std::size_t SdkStandIn::CountCalls(std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(mCalls.begin(), mCalls.end(),
                                                  [name](const SdkCall& call) { return call.name == name; }));
}

void SdkStandIn::Record(std::string name, std::string argument) {
    // Calls made while recording is off are lost; turning it on later does not bring them back.
    if (mRecording) {
        mCalls.push_back(SdkCall{std::move(name), std::move(argument)});
    }
}

void SdkStandIn::Later(double seconds, std::function<void()> answer) {
    // Due at the earliest in the next frame: this frame's start has already been passed.
    const double now = mEngine.GetClock().RealTime();
    mPending.push_back(Pending{now + std::max(seconds, 0.0), std::move(answer)});
    // A due time equal to now would count as due if the queue were checked again at the same clock
    // reading. nextafter gives the smallest double above now, so the answer waits until RealTime
    // has advanced.
    if (seconds <= 0.0) {
        mPending.back().due = std::nextafter(now, now + 1.0);
    }
}

void SdkStandIn::OnFrameBegin() {
    if (mPending.empty()) {
        return;
    }
    // Answers may ask for further answers; those wait for a later frame.
    const double now = mEngine.GetClock().RealTime();
    // Due answers are moved out before any of them runs, because an answer that calls Later
    // appends to mPending and could invalidate a loop over it.
    std::vector<Pending> due;
    // Waiting entries go to the front and due ones to the back, each group in request order. Due
    // answers therefore run in the order they were requested, not by due time: with requests due
    // at 2.0 and then 1.5, a frame at 3.0 runs the 2.0 one first.
    auto split = std::stable_partition(mPending.begin(), mPending.end(),
                                       [now](const Pending& pending) { return pending.due > now; });
    std::move(split, mPending.end(), std::back_inserter(due));
    mPending.erase(split, mPending.end());
    for (Pending& pending : due) {
        pending.answer();
    }
}

int64_t SdkStandIn::NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string SdkStandIn::UtcText(int64_t millis) {
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];
    // std::tm counts years from 1900 and months from 0. An input of 1500 gives "1970-01-01
    // 00:00:01.500".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

double SdkStandIn::SettingSeconds(std::string_view key, double fallback) {
    const std::optional<std::string> text = DeploymentSettings::Instance().Find(key);
    if (!text) {
        return fallback;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "1.5" passes, but "1.5s" stops early and " 1.5" fails
    // because from_chars skips no spaces. It does accept "inf" and "nan", which isfinite rejects.
    if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(value) || value < 0.0) {
        Log::Warning("deployment setting \"" + std::string(key) + "\" = \"" + *text +
                     "\" is not a number of seconds; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

std::string SdkStandIn::DataFile(std::string_view fileName) const {
    if (mEngine.DataDir().empty()) {
        return {};
    }
    return (fs::path(mEngine.DataDir()) / kFolder / fileName).string();
}

std::optional<nlohmann::json> SdkStandIn::ReadState(std::string_view fileName) const {
    const std::string path = DataFile(fileName);
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = Resources::ReadFile(path);
    // With exceptions turned off, bad JSON gives a discarded value. An unreadable file is parsed
    // as empty text and so takes the same path.
    nlohmann::json state = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        Log::Warning("the kept SDK state " + path + " is damaged; starting afresh");
        return std::nullopt;
    }
    return state;
}

bool SdkStandIn::WriteState(std::string_view fileName, const nlohmann::json& state) const {
    const std::string path = DataFile(fileName);
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The temporary file sits in the same folder as the target, so the rename stays within one
    // directory.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << state.dump(2) << '\n';
        if (!out) {
            Log::Error("could not write the SDK state " + temp);
            return false;
        }
    }
    // The inner block has ended, so the stream is closed and its buffer handed over before the
    // file is renamed.
    fs::rename(temp, path, ec);
    if (ec) {
        Log::Error("could not keep the SDK state in " + path + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool SdkStandIn::AppendLine(std::string_view fileName, const std::string& line) const {
    const std::string path = DataFile(fileName);
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    // The error code is not checked here; if the folder is missing, opening the file fails and the
    // test after the write reports it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line << '\n';
    if (!out) {
        Log::Error("could not append to " + path);
        return false;
    }
    return true;
}

} // namespace engine
