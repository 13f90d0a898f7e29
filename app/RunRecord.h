#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// A recorded autoplay run: what shapes it (seed, starting scene, each frame's duration) and every action
/// the player took with the frame it was taken in. Playing the actions back on the same starting data
/// directory ends on the same table, store and report. Read from and written to a JSON file.
class RunRecord {
public:
    /// The value of the file's "velmoor replay" member this program writes and reads.
    static constexpr int kFormat = 1;

    /// One thing the player did before a frame ran.
    struct Action {
        enum class Kind { Press, Release, Click };
        /// Index of the frame (counted from 0) before which it was done.
        uint64_t frame = 0;
        Kind kind = Kind::Press;
        /// Where a press or release touched, in the 720 x 1280 reference frame.
        float x = 0.0f;
        float y = 0.0f;
        /// The button a click taps, by its path from its scene's root.
        std::string path;
        /// The popup whose reward offer the click takes; empty for any other click.
        std::string offer;
        /// The zodiac sign whose reward the click claims; -1 for any other click.
        int zodiac = -1;
    };

    uint64_t seed = 1;
    std::string scene = "Loading";
    /// The wall clock as the run started, in milliseconds since the epoch. The game's dates count from it
    /// with the frames' time, in the recorded run and in its replay alike.
    int64_t clockStart = 0;
    /// Every frame's duration in seconds, in order.
    std::vector<float> frames;
    /// In the order they were done; frames never decrease.
    std::vector<Action> actions;

    /// The record as one JSON object.
    std::string Json() const;
    /// Reads a record from JSON text; nothing, with `error` set, when the text is not a whole valid record.
    static std::optional<RunRecord> Parse(const std::string& text, std::string& error);
    /// Reads the record in `path`; nothing, with `error` set, when it cannot be read or is not valid.
    static std::optional<RunRecord> Load(const std::string& path, std::string& error);
    /// Writes the record to `path` through a temporary file beside it; false, with `error` set, on failure.
    bool Save(const std::string& path, std::string& error) const;
};

} // namespace app
