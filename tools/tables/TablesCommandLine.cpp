/*
 * Turns the argument list into a filled TablesCommandLine or an error text. The first word picks
 * the command; the rest is read from left to right, where a word without leading "--" is the
 * folder and any other takes the next word as its value. Options stored as int are described by a
 * table of field, minimum and commands, while --seed is handled apart because its field is a
 * uint64_t. The first problem ends the parse.
 */
#include "tools/tables/TablesCommandLine.h"

#include <charconv>

namespace tables {
namespace {

// Accepts the text only if the number fills it completely: "12x" stops early, and an empty text, a
// leading space or a plus sign is refused. A number too large for the type is an error rather than
// a wrapped value, and a minus sign fails for unsigned types.
template <class Number> std::optional<Number> ParseWhole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

struct IntOption {
    const char* name;
    // A pointer to member lets one assignment in Parse serve all the options in the table.
    int TablesCommandLine::*field;
    int minimum;
    /// Commands that read the option.
    std::vector<TablesCommand> commands;
};

// The list is built on the first call and lives until the program ends, so Parse may keep a
// pointer to an entry. --spins and --draws fill the same field and differ in the commands that
// accept them.
const std::vector<IntOption>& IntOptions() {
    static const std::vector<IntOption> kOptions = {
        {"--spins", &TablesCommandLine::count, 1, {TablesCommand::Slots}},
        {"--draws", &TablesCommandLine::count, 1, {TablesCommand::Wheel, TablesCommand::Zodiac}},
        {"--dollars", &TablesCommandLine::dollars, 0, {TablesCommand::Slots, TablesCommand::Wheel}},
        {"--used", &TablesCommandLine::used, 0, {TablesCommand::Slots}},
        {"--dropped", &TablesCommandLine::dropped, 0, {TablesCommand::Wheel}},
        {"--points", &TablesCommandLine::points, 0, {TablesCommand::Zodiac}},
    };
    return kOptions;
}

std::optional<TablesCommand> ParseCommand(const std::string& word) {
    if (word == "lint") {
        return TablesCommand::Lint;
    }
    if (word == "slots") {
        return TablesCommand::Slots;
    }
    if (word == "wheel") {
        return TablesCommand::Wheel;
    }
    if (word == "zodiac") {
        return TablesCommand::Zodiac;
    }
    return std::nullopt;
}

} // namespace

std::optional<TablesCommandLine> TablesCommandLine::Parse(const std::vector<std::string>& args,
                                                          std::string& error) {
    TablesCommandLine cl;
    // Help is looked for before anything is checked, so it wins over an unknown command or a bad
    // option, wherever it stands.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
            return cl;
        }
    }
    if (args.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    const std::optional<TablesCommand> command = ParseCommand(args[0]);
    if (!command) {
        error = "unknown command \"" + args[0] + "\"";
        return std::nullopt;
    }
    cl.command = *command;
    const std::string& commandName = args[0];

    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options and folder may come in either order after the command. A word with a single
        // dash, such as "-x", counts as the folder.
        if (!arg.starts_with("--")) {
            if (!cl.dir.empty()) {
                error = "unexpected argument \"" + arg + "\" (the folder is \"" + cl.dir + "\")";
                return std::nullopt;
            }
            cl.dir = arg;
            continue;
        }
        // This comes before the name is looked up, so an unknown option in last place is reported
        // as needing a value.
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // Advancing `i` consumes the value, so it is not read again as a folder or option, even if
        // it starts with "--".
        const std::string& value = args[++i];
        if (arg == "--seed") {
            // No entry of the option table lists Lint either, so lint accepts no option that takes
            // a value.
            if (cl.command == TablesCommand::Lint) {
                error = "lint takes no option --seed";
                return std::nullopt;
            }
            const std::optional<uint64_t> seed = ParseWhole<uint64_t>(value);
            if (!seed) {
                error = "--seed needs a whole number, not \"" + value + "\"";
                return std::nullopt;
            }
            cl.seed = *seed;
            continue;
        }
        const IntOption* option = nullptr;
        for (const IntOption& candidate : IntOptions()) {
            if (arg == candidate.name) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
        bool accepted = false;
        for (TablesCommand reader : option->commands) {
            accepted = accepted || reader == cl.command;
        }
        // "wheel --used 3" ends here: the option exists, but only slots reads it.
        if (!accepted) {
            error = commandName + " takes no option " + arg;
            return std::nullopt;
        }
        const std::optional<int> number = ParseWhole<int>(value);
        // The number is tested for presence before it is read. "--spins 0" fails on its minimum of
        // 1, while "--used 0" passes.
        if (!number || *number < option->minimum) {
            error = arg + " needs a whole number of at least " + std::to_string(option->minimum) +
                    ", not \"" + value + "\"";
            return std::nullopt;
        }
        // A repeated option overwrites the earlier value, so the last one counts.
        cl.*(option->field) = *number;
    }
    // This can be decided only after the loop, since the folder may be the last word.
    if (cl.dir.empty()) {
        error = commandName + " needs the folder that holds the tables";
        return std::nullopt;
    }
    return cl;
}

// The defaults in this text repeat the member initialisers of TablesCommandLine by hand, so a
// change to one needs the same change in the other.
std::string TablesCommandLine::Usage() {
    return "usage: velmoor-tables COMMAND DIR [options]\n"
           "\n"
           "Works on a folder DIR holding the game's four configuration tables (config.txt, slot.txt,\n"
           "wheel.txt, zodiac.txt), such as assets/data.\n"
           "\n"
           "Commands:\n"
           "  lint DIR      check that every column the game reads is present and every cell it reads\n"
           "                as a number holds one; exit status 1 when a fault is found\n"
           "  slots DIR     spin the game's reward control over the tables and print how often each hand\n"
           "                came up (\"losing\" or \"code K\" for three equal codes K) and the final\n"
           "                noDollarAwardCount; scripted first spins are not included\n"
           "      --spins N       spins to run (default 10000)\n"
           "      --dollars CENTS the player's dollar balance (default 0)\n"
           "      --used N        slot spins already finished today (default 0)\n"
           "  wheel DIR     print the green rate of a wheel box and how often each colour is drawn\n"
           "      --draws N       colours to draw (default 10000)\n"
           "      --dollars CENTS the player's dollar balance (default 0)\n"
           "      --dropped N     balls dropped since installation (default 0)\n"
           "  zodiac DIR    print how often each sign is drawn for a sprayed zodiac ball\n"
           "      --draws N       signs to draw (default 10000)\n"
           "      --points N      zodiac points collected over all signs (default 0)\n"
           "\n"
           "Every simulation also takes --seed N (default 1): the same tables, options and seed give the\n"
           "same output. Balances and counts are held fixed for the whole run. Warnings the game logs while\n"
           "reading the tables are printed once each on standard error.\n"
           "  --help        show this text\n"
           "\n"
           "Exit status: 0 done (lint: clean), 1 faults found or a table cannot be read, 2 usage error.\n";
}

} // namespace tables
