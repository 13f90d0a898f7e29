#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tables {

/// What velmoor-tables is asked to do.
enum class TablesCommand { Lint, Slots, Wheel, Zodiac };

/// The options of velmoor-tables: a command, the folder holding the four tables, and the inputs of the
/// simulations. Each simulation option belongs to the commands that read it.
struct TablesCommandLine {
    bool help = false;
    TablesCommand command = TablesCommand::Lint;
    /// Folder holding config.txt, slot.txt, wheel.txt and zodiac.txt.
    std::string dir;
    /// Slot spins (slots) or draws (wheel, zodiac) to simulate.
    int count = 10000;
    /// The player's dollar balance in cents, held for the whole run.
    int dollars = 0;
    /// Slot spins already finished today (the reward control's used-ball count), held for the whole run.
    int used = 0;
    /// Balls dropped since installation, held for the whole run.
    int dropped = 0;
    /// Zodiac points collected over all signs, held for the whole run.
    int points = 0;
    /// Seed of the game's random generator.
    uint64_t seed = 1;

    /// Parses the arguments after the program name; nothing, with `error` set, on a usage error.
    static std::optional<TablesCommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The --help text.
    static std::string Usage();
};

} // namespace tables
