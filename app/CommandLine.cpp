/*
 * Turns the program's arguments into one filled CommandLine, or an error text the caller can show.
 * Parse first binds each option to a field of a local CommandLine, then lets CLI11 fill them, and
 * last applies the rules on which options may go together, which no single option can check alone.
 * Numbers pass through AddValue, so a malformed or out-of-range one ends the parse just as an
 * unknown option does. The data directory is worked out from the environment only once the rest is
 * accepted.
 */
#include "app/CommandLine.h"

#include "engine/base/DecimalText.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

namespace app {
namespace {

/// A value option whose text `convert` checks and stores; a refused text fails the parse with `message`.
template <class Convert>
void AddValue(CLI::App& app, const std::string& name, const std::string& message, Convert convert) {
    // The strings and `convert` are captured by value because CLI11 runs this lambda during the
    // parse, after AddValue has returned.
    app.add_option_function<std::string>(name, [name, message, convert](const std::string& text) {
        if (!convert(text)) {
            // The exception derives from CLI::ParseError, so Parse catches it and hands on its
            // text: `--seconds 0` gives `--seconds needs a positive number, not "0"`.
            throw CLI::ValidationError(name + " needs " + message + ", not \"" + text + "\"");
        }
    });
}

} // namespace

// `error` is written only when the result is empty; on success it keeps what the caller had in it.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    CLI::App app("velmoor", "velmoor");
    // Usage() is the help text; a repeated option keeps its last value.
    app.set_help_flag();
    // CLI11 copies these defaults into an option as it is created, so this must stay ahead of the
    // options below.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("-h,--help", cl.help);
    app.add_flag("--version", cl.version);
    app.add_flag("--headless", cl.headless);
    app.add_flag("--hidden", cl.hidden);
    app.add_flag("--autoplay", cl.autoplay);
    app.add_flag("--fps", cl.fps);
    AddValue(app, "--seconds", "a positive number", [&cl](const std::string& text) {
        const std::optional<double> number = engine::DecimalText::Real(text);
        cl.seconds = number;
        // The field may already hold a refused number here, which does no harm: the failed parse
        // discards the whole of `cl`.
        return number && *number > 0.0;
    });
    AddValue(app, "--seed", "a whole number", [&cl](const std::string& text) {
        const std::optional<uint64_t> seed = engine::DecimalText::Unsigned(text);
        cl.seed = seed.value_or(cl.seed);
        // Tests that a number was read, not its value, so a seed of 0 is accepted.
        return seed.has_value();
    });
    AddValue(app, "--dt", "a frame duration in (0, 1] seconds", [&cl](const std::string& text) {
        const std::optional<double> number = engine::DecimalText::Real(text);
        cl.dt = static_cast<float>(number.value_or(cl.dt));
        // 1 is accepted and 0 refused.
        return number && *number > 0.0 && *number <= 1.0;
    });
    // Text options are stored unchecked; the checks after the parse read an empty string as "not
    // given".
    app.add_option("--data-dir", cl.dataDir);
    app.add_option("--settings", cl.settingsFile);
    app.add_option("--script", cl.script);
    app.add_option("--screenshot", cl.screenshot);
    app.add_option("--report", cl.report);
    app.add_option("--scene", cl.scene);
    app.add_option("--record", cl.record);
    app.add_option("--replay", cl.replay);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // This overload treats every element as an argument, so `args` must not include the
        // program name. `--seed 7` arrives here as "7", "--seed".
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    // Help and version win over the conflicts below, so `--help --headless --hidden` still
    // succeeds; `dataDir` may then be empty.
    if (cl.help || cl.version) {
        return cl;
    }
    if (cl.headless && (cl.hidden || !cl.screenshot.empty())) {
        // With both window options given, only --hidden is named.
        error = std::string(cl.hidden ? "--hidden" : "--screenshot") + " needs a window, not --headless";
        return std::nullopt;
    }
    if (!cl.script.empty() && (cl.hidden || !cl.screenshot.empty())) {
        error = "a script drives the headless engine; --hidden and --screenshot need a run without --script";
        return std::nullopt;
    }
    if (cl.autoplay && !cl.script.empty()) {
        error = "--autoplay plays by itself; it cannot also follow --script";
        return std::nullopt;
    }
    if (!cl.record.empty() && !cl.autoplay) {
        error = "--record records the autoplay's run; it needs --autoplay";
        return std::nullopt;
    }
    // Together with the check above this also keeps --record and --replay apart: recording needs
    // --autoplay, which a replay refuses.
    if (!cl.replay.empty() && (cl.autoplay || !cl.script.empty())) {
        error = "--replay plays the recorded actions; it cannot also take --autoplay or --script";
        return std::nullopt;
    }
    if (!cl.report.empty() && !cl.autoplay && cl.replay.empty()) {
        error = "--report writes the autoplay's session report; it needs --autoplay or --replay";
        return std::nullopt;
    }
    if (cl.dataDir.empty()) {
        cl.dataDir = DefaultDataDir();
    }
    return cl;
}

std::string CommandLine::Usage() {
    // Written by hand, so a new option or a changed default in CommandLine must be repeated here.
    return "usage: velmoor [options]\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "  --headless          run without a window or sound card\n"
           "  --hidden            draw in a window that never shows (for --screenshot on a desktop)\n"
           "  --seconds N         game seconds the run lasts (default 60 headless, a window until closed)\n"
           "  --screenshot FILE   write the window's last frame to FILE as a PNG when the run ends\n"
           "  --scene NAME        start in this scene (default Loading; EngineDemo shows the engine,\n"
           "                      KitGallery the framework's interface kits)\n"
           "  --seed N            seed of the random generator, a whole number (default 1)\n"
           "  --dt SECONDS        headless frame duration (default 1/60)\n"
           "  --data-dir DIR      persistent data directory (default $XDG_DATA_HOME/velmoor)\n"
           "  --settings FILE     deployment settings merged over the shipped ones\n"
           "  --script FILE       drive the run with commands from FILE, or - for standard input\n"
           "  --autoplay          play like a person (taps, takes reward offers) and print a session report\n"
           "  --report FILE       also write the session report to FILE as an HTML page with plots\n"
           "  --record FILE       with --autoplay: record the seed, scene, frames and actions to FILE\n"
           "  --replay FILE       play a recorded run back (its seed, scene and frames replace the options)\n"
           "                      on a copy of the data directory it started from; prints its report\n"
           "  --fps               show the frame rate over the game\n"
           "Every option with a value also takes the form --option=value.\n"
           "\n"
           "Script commands, one a line, each answered by one JSON line:\n"
           "  tap X Y | press X Y | drag X Y | release | swipe X1 Y1 X2 Y2 SECONDS\n"
           "  wait SECONDS | frames N | click PATH | find NAME | tree [PATH] | dump | quit\n"
           "  get KEY | set KEY int|float|string VALUE | del KEY\n"
           "Coordinates are in the 720 x 1280 reference frame, origin bottom left.\n";
}

std::string CommandLine::DefaultDataDir() {
    // A variable set to nothing counts as unset; otherwise the path would become "/velmoor", at
    // the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/velmoor";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/velmoor";
    }
    // With neither variable set, the directory is relative to wherever the program was started.
    return ".velmoor";
}

} // namespace app
