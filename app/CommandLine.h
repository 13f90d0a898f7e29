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
    /// Game seconds a headless run lasts when no script drives it.
    double seconds = 60.0;
    uint64_t seed = 1;
    /// Frame duration of a headless run, in seconds.
    float dt = 1.0f / 60.0f;
    std::string dataDir;
    std::string settingsFile;
    /// Script file, "-" for standard input, empty for none.
    std::string script;

    /// Parses argv; nothing, with `error` set, on an unknown option or a bad value.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The --help text.
    static std::string Usage();
    /// $XDG_DATA_HOME/velmoor, or ~/.local/share/velmoor.
    static std::string DefaultDataDir();
};

} // namespace app
