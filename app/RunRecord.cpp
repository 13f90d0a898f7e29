/*
 * Turns a recorded run into JSON text and back, and stores it on disk. Writing goes from Save
 * through Json, which packs equal neighbouring frame durations into [count, seconds] pairs;
 * reading goes from Load through Parse, which unpacks them and checks each member as it goes.
 * Frames are read before actions because an action's frame index is checked against the number of
 * frames. A failed check stops the reading with one message, to which the callers add where it
 * happened: the list index in Parse, the file path in Load.
 */
#include "app/RunRecord.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace app {
namespace {

using Doc = nlohmann::json;

const char* kFormatKey = "velmoor replay";
/// Over 46 hours at 60 frames a second: not a recording this program made, and more than to keep in memory.
constexpr uint64_t kMaxFrames = 10'000'000;
/// 2200-01-01 in milliseconds since the epoch: far below what the system clock's nanoseconds can hold.
constexpr uint64_t kLastClock = 7'258'118'400'000;

// These words are the file's vocabulary: ParseAction compares against the same three, so a change
// here must be made there too.
const char* KindName(RunRecord::Action::Kind kind) {
    switch (kind) {
    case RunRecord::Action::Kind::Press:
        return "press";
    case RunRecord::Action::Kind::Release:
        return "release";
    default:
        return "click";
    }
}

// The JSON library keeps signed and unsigned integers apart, so both forms are accepted as long as
// the value is not negative. A number written with a fraction, such as 5.0, is refused.
bool IsCount(const Doc& value) {
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
}

/// A finite number that fits a float, or nothing.
std::optional<float> FloatOf(const Doc& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    // Checked as a double, since converting a value beyond the float range is undefined: 1e39 is
    // refused here.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

// Appends to the record's frames, so [[2, 0.5], [1, 0.25]] becomes 0.5, 0.5, 0.25. An empty list
// is accepted and leaves no frame for an action to belong to.
bool ParseFrames(const Doc& frames, RunRecord& record, std::string& error) {
    if (!frames.is_array()) {
        error = "\"frames\" is not a list";
        return false;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const Doc& run = frames[i];
        const std::string where = "frames[" + std::to_string(i) + "]";
        if (!run.is_array() || run.size() != 2 || !IsCount(run[0]) || run[0].get<uint64_t>() == 0) {
            error = where + " is not [count, seconds] with a count above 0";
            return false;
        }
        const std::optional<float> delta = FloatOf(run[1]);
        // The test is on the narrowed float: a duration such as 1e-60 is positive as a double but
        // becomes 0 here and is refused.
        if (!delta || *delta <= 0.0f || *delta > 1.0f) {
            error = where + " has a frame duration outside (0, 1] seconds";
            return false;
        }
        const uint64_t count = run[0].get<uint64_t>();
        // Compared with the room left instead of adding, which could overflow for a huge count.
        // With 9,999,990 frames held, 10 more fit and 11 are refused.
        if (count > kMaxFrames - record.frames.size()) {
            error = "more than " + std::to_string(kMaxFrames) + " frames";
            return false;
        }
        record.frames.insert(record.frames.end(), count, *delta);
    }
    return true;
}

// Each error text starts with a verb because Parse puts "actions[i] " in front of it. Members that
// do not belong to the action's kind are ignored, not refused.
bool ParseAction(const Doc& item, RunRecord::Action& action, std::string& error) {
    if (!item.is_object() || !item.contains("frame") || !IsCount(item["frame"]) || !item.contains("kind") ||
        !item["kind"].is_string()) {
        error = "is not an object with a frame and a kind";
        return false;
    }
    action.frame = item["frame"].get<uint64_t>();
    const std::string kind = item["kind"].get<std::string>();
    if (kind == "press" || kind == "release") {
        action.kind = kind == "press" ? RunRecord::Action::Kind::Press : RunRecord::Action::Kind::Release;
        const std::optional<float> x = item.contains("x") ? FloatOf(item["x"]) : std::nullopt;
        const std::optional<float> y = item.contains("y") ? FloatOf(item["y"]) : std::nullopt;
        if (!x || !y) {
            error = "is a " + kind + " without a finite x and y";
            return false;
        }
        action.x = *x;
        action.y = *y;
        return true;
    }
    if (kind != "click") {
        error = "has the unknown kind \"" + kind + "\"";
        return false;
    }
    action.kind = RunRecord::Action::Kind::Click;
    if (!item.contains("path") || !item["path"].is_string() || item["path"].get<std::string>().empty()) {
        error = "is a click without a path";
        return false;
    }
    action.path = item["path"].get<std::string>();
    if (item.contains("offer")) {
        if (!item["offer"].is_string()) {
            error = "has an offer that is not text";
            return false;
        }
        action.offer = item["offer"].get<std::string>();
    }
    if (item.contains("zodiac")) {
        // An explicit -1 is refused: a click without a sign is written by leaving the member out,
        // and the field then keeps its default of -1. The upper limit keeps the value within an
        // int.
        if (!item["zodiac"].is_number_integer() || item["zodiac"].get<int64_t>() < 0 ||
            item["zodiac"].get<int64_t>() > 1000) {
            error = "has a zodiac sign that is not a small whole number";
            return false;
        }
        action.zodiac = item["zodiac"].get<int>();
    }
    return true;
}

} // namespace

std::string RunRecord::Json() const {
    Doc frameRuns = Doc::array();
    for (size_t i = 0; i < frames.size();) {
        size_t end = i;
        // Durations are grouped only when exactly equal and adjacent: 0.5, 0.5, 0.25, 0.5 gives
        // [2, 0.5], [1, 0.25], [1, 0.5], which keeps the order.
        while (end < frames.size() && frames[end] == frames[i]) {
            ++end;
        }
        frameRuns.push_back(Doc::array({end - i, frames[i]}));
        i = end;
    }
    Doc list = Doc::array();
    for (const Action& action : actions) {
        Doc item = {{"frame", action.frame}, {"kind", KindName(action.kind)}};
        if (action.kind == Action::Kind::Click) {
            item["path"] = action.path;
            if (!action.offer.empty()) {
                item["offer"] = action.offer;
            }
            if (action.zodiac >= 0) {
                item["zodiac"] = action.zodiac;
            }
        } else {
            item["x"] = action.x;
            item["y"] = action.y;
        }
        list.push_back(std::move(item));
    }
    // The ordered variant keeps members as listed, with the format marker first; the plain type
    // would sort them by name.
    const nlohmann::ordered_json out = {{kFormatKey, kFormat}, {"seed", seed},        {"scene", scene},
                                        {"clock", clockStart}, {"frames", frameRuns}, {"actions", list}};
    return out.dump(1) + "\n";
}

std::optional<RunRecord> RunRecord::Parse(const std::string& text, std::string& error) {
    const Doc root = Doc::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    if (!root.contains(kFormatKey) || root[kFormatKey] != kFormat) {
        error = std::string("not a replay of format ") + std::to_string(kFormat) + " (\"" + kFormatKey +
                "\" missing or another version)";
        return std::nullopt;
    }
    RunRecord record;
    if (!root.contains("seed") || !IsCount(root["seed"])) {
        error = "\"seed\" is not a whole number";
        return std::nullopt;
    }
    record.seed = root["seed"].get<uint64_t>();
    if (!root.contains("scene") || !root["scene"].is_string() || root["scene"].get<std::string>().empty()) {
        error = "\"scene\" is not a scene name";
        return std::nullopt;
    }
    record.scene = root["scene"].get<std::string>();
    if (!root.contains("clock") || !IsCount(root["clock"]) || root["clock"].get<uint64_t>() > kLastClock) {
        error = "\"clock\" is not a whole number of milliseconds between 1970 and 2200";
        return std::nullopt;
    }
    record.clockStart = static_cast<int64_t>(root["clock"].get<uint64_t>());
    if (!root.contains("frames") || !ParseFrames(root["frames"], record, error)) {
        error = root.contains("frames") ? error : "\"frames\" is missing";
        return std::nullopt;
    }
    if (!root.contains("actions") || !root["actions"].is_array()) {
        error = "\"actions\" is not a list";
        return std::nullopt;
    }
    for (size_t i = 0; i < root["actions"].size(); ++i) {
        Action action;
        if (!ParseAction(root["actions"][i], action, error)) {
            error = "actions[" + std::to_string(i) + "] " + error;
            return std::nullopt;
        }
        // With 100 frames the last valid index is 99. An index equal to the previous action's is
        // accepted, so several actions can precede one frame.
        if (action.frame >= record.frames.size() ||
            (!record.actions.empty() && action.frame < record.actions.back().frame)) {
            error = "actions[" + std::to_string(i) + "] is at frame " + std::to_string(action.frame) +
                    ", out of order or past the last frame";
            return std::nullopt;
        }
        record.actions.push_back(std::move(action));
    }
    return record;
}

std::optional<RunRecord> RunRecord::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<RunRecord> record = Parse(text, error);
    if (!record) {
        error = path + ": " + error;
    }
    return record;
}

bool RunRecord::Save(const std::string& path, std::string& error) const {
    // Written beside the target and renamed over it, so a run killed while writing leaves no half file.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << Json();
        // Closing flushes the buffer, so a full disk may show only now. A failed stream stays
        // failed, so the one test below covers opening, writing and closing.
        file.close();
        if (!file) {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The error-code overload reports failure instead of throwing. Until the rename succeeds, an
    // existing file at the target keeps its old content.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace app
