#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The options of the velmoor executable.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    /// A window that never shows (screenshot runs on a desktop).
    bool hidden = false;
    /// Game seconds a run lasts when no script drives it; unset: a headless run lasts 60, a window until
    /// it is closed.
    std::optional<double> seconds;
    uint64_t seed = 1;
    /// Frame duration of a headless run, in seconds.
    float dt = 1.0f / 60.0f;
    std::string dataDir;
    std::string settingsFile;
    /// Script file, "-" for standard input, empty for none.
    std::string script;
    /// PNG file the window's last frame is written to; empty for none.
    std::string screenshot;
    /// The scene the run starts in.
    std::string scene = "Loading";
    /// Play like a person and print a session report when the run ends.
    bool autoplay = false;
    /// HTML file the autoplay's session report is also written to; empty for none.
    std::string report;
    /// File the autoplay's actions and frames are recorded to, for --replay; empty for none.
    std::string record;
    /// Recorded run to play back instead of deciding; empty for none.
    std::string replay;
    /// Show the frame-rate readout over the game.
    bool fps = false;

    /// Parses argv; nothing, with `error` set, on an unknown option or a bad value.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The --help text.
    static std::string Usage();
    /// $XDG_DATA_HOME/velmoor, or ~/.local/share/velmoor.
    static std::string DefaultDataDir();
};

} // namespace app
