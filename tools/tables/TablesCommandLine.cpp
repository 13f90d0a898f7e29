/*
 * Turns the argument list into a TablesCommandLine or a single error message. CLI11 only splits
 * the arguments into texts; Parse then checks them itself in a fixed order: help, command,
 * leftovers, seed, whole-number options, folder. The first failure ends the parse, so that order
 * decides which message the user sees. The table in IntOptions drives both the registration of the
 * whole-number options and their later checks, so the two stay in step.
 */
#include "tools/tables/TablesCommandLine.h"

#include "engine/base/DecimalText.h"

#include <CLI/CLI.hpp>

namespace tables {
namespace {

// One row of the option table. The member pointer says where the number goes, so a single loop can
// check and store all of these options.
struct IntOption {
    const char* name;
    int TablesCommandLine::*field;
    int minimum;
    /// Commands that read the option.
    std::vector<TablesCommand> commands;
};

// The position in this list is also the index of the option's text in Parse. --spins and --draws
// share the count field without clashing, because no command accepts both.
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

/// The message of a CLI11 parse error in this tool's words, where it has its own.
std::string Explain(const CLI::ParseError& e, const std::vector<std::string>& args) {
    // Reworded only for a missing value; other parse errors keep CLI11's own text.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        // Only an option at the very end can lack its value.
        return args.back() + " needs a value";
    }
    return e.what();
}

} // namespace

std::optional<TablesCommandLine> TablesCommandLine::Parse(const std::vector<std::string>& args,
                                                          std::string& error) {
    TablesCommandLine cl;
    CLI::App app("velmoor-tables", "velmoor-tables");
    // Removes CLI11's built-in help flag, which would end the parse with an exception. The flag
    // added below just sets cl.help.
    app.set_help_flag();
    // Defaults are copied into options as they are added, so this must come before the add calls.
    // A repeated option takes its last value: --seed 1 --seed 2 uses 2.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Whatever CLI11 does not know (a second folder, an unknown option) is told in this tool's words below.
    app.allow_extras();
    // Not marked as required in CLI11, so a missing command reaches the check below and gets this
    // tool's message.
    std::string commandName;
    app.add_flag("-h,--help", cl.help);
    app.add_option("command", commandName);
    app.add_option("dir", cl.dir);
    std::string seedText;
    app.add_option("--seed", seedText);
    // Sized once before the loop because CLI11 keeps a reference to each element, and growing the
    // vector later would leave those references dangling. The values stay text so that the number
    // checks and their messages are made below.
    std::vector<std::string> intTexts(IntOptions().size());
    for (size_t i = 0; i < IntOptions().size(); ++i) {
        app.add_option(IntOptions()[i].name, intTexts[i]);
    }
    try {
        // This overload of parse takes the arguments in reverse order and uses up the vector, so
        // it gets a reversed copy.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = Explain(e, args);
        return std::nullopt;
    }
    // Help comes before the remaining checks, so it works with no command or with an unknown
    // option. Errors thrown by the parse still come first, such as an option at the end without
    // its value.
    if (cl.help) {
        return cl;
    }
    if (commandName.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    const std::optional<TablesCommand> command = ParseCommand(commandName);
    if (!command) {
        error = "unknown command \"" + commandName + "\"";
        return std::nullopt;
    }
    cl.command = *command;
    // Only the first leftover is reported. In "slots a b" the folder is a and b is the unexpected
    // argument.
    if (const std::vector<std::string> extras = app.remaining(); !extras.empty()) {
        const std::string& extra = extras.front();
        error = extra.starts_with("-")
                    ? "unknown option \"" + extra + "\""
                    : "unexpected argument \"" + extra + "\" (the folder is \"" + cl.dir + "\")";
        return std::nullopt;
    }
    // Asks whether the option was given rather than comparing values, so lint refuses --seed 1
    // even though 1 is the default.
    if (app.count("--seed") > 0) {
        if (cl.command == TablesCommand::Lint) {
            error = "lint takes no option --seed";
            return std::nullopt;
        }
        const std::optional<uint64_t> seed = engine::DecimalText::Unsigned(seedText);
        if (!seed) {
            error = "--seed needs a whole number, not \"" + seedText + "\"";
            return std::nullopt;
        }
        cl.seed = *seed;
    }
    for (size_t i = 0; i < IntOptions().size(); ++i) {
        const IntOption& option = IntOptions()[i];
        // An option that was not given keeps the default from the struct.
        if (app.count(option.name) == 0) {
            continue;
        }
        bool accepted = false;
        for (TablesCommand reader : option.commands) {
            accepted = accepted || reader == cl.command;
        }
        // Tested before the number, so "zodiac DIR --spins x" is told that zodiac takes no
        // --spins, not that x is no number.
        if (!accepted) {
            error = commandName + " takes no option " + option.name;
            return std::nullopt;
        }
        const std::optional<int> number = engine::DecimalText::Int(intTexts[i]);
        // The minimum itself is allowed: --dollars 0 passes, while --spins 0 is refused because
        // its minimum is 1.
        if (!number || *number < option.minimum) {
            error = std::string(option.name) + " needs a whole number of at least " +
                    std::to_string(option.minimum) + ", not \"" + intTexts[i] + "\"";
            return std::nullopt;
        }
        cl.*(option.field) = *number;
    }
    // An empty folder argument counts as none. Whether the folder can be read is not checked here;
    // that shows when the tables are loaded.
    if (cl.dir.empty()) {
        error = commandName + " needs the folder that holds the tables";
        return std::nullopt;
    }
    return cl;
}

// The defaults and option names are written out by hand, so a change to the struct's initial
// values or to IntOptions must be repeated here.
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
           "Every option also takes the form --option=value.\n"
           "  --help        show this text\n"
           "\n"
           "Exit status: 0 done (lint: clean), 1 faults found or a table cannot be read, 2 usage error.\n";
}

} // namespace tables
