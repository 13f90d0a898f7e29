#include "app/CommandLine.h"

#include <cstdlib>
#include <exception>

namespace app {
namespace {

bool ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        double number = 0.0;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--hidden") {
            cl.hidden = true;
        } else if (a == "--seconds") {
            if (!value(v) || !ParseNumber(v, number) || number <= 0.0) {
                error = error.empty() ? "--seconds needs a positive number, not \"" + v + "\"" : error;
                return std::nullopt;
            }
            cl.seconds = number;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, number) || number < 0.0 ||
                number != static_cast<double>(static_cast<uint64_t>(number))) {
                error = error.empty() ? "--seed needs a whole number, not \"" + v + "\"" : error;
                return std::nullopt;
            }
            cl.seed = static_cast<uint64_t>(number);
        } else if (a == "--dt") {
            if (!value(v) || !ParseNumber(v, number) || number <= 0.0 || number > 1.0) {
                error = error.empty() ? "--dt needs a frame duration in (0, 1] seconds, not \"" + v + "\""
                                      : error;
                return std::nullopt;
            }
            cl.dt = static_cast<float>(number);
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) {
                return std::nullopt;
            }
        } else if (a == "--settings") {
            if (!value(cl.settingsFile)) {
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(cl.script)) {
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) {
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--fps") {
            cl.fps = true;
        } else if (a == "--report") {
            if (!value(cl.report)) {
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(cl.scene)) {
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (cl.headless && (cl.hidden || !cl.screenshot.empty())) {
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
    if (!cl.report.empty() && !cl.autoplay) {
        error = "--report writes the autoplay's session report; it needs --autoplay";
        return std::nullopt;
    }
    if (cl.dataDir.empty()) {
        cl.dataDir = DefaultDataDir();
    }
    return cl;
}

std::string CommandLine::Usage() {
    return "usage: velmoor [options]\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "  --headless          run without a window or sound card\n"
           "  --hidden            draw in a window that never shows (for --screenshot on a desktop)\n"
           "  --seconds N         game seconds the run lasts (default 60 headless, a window until closed)\n"
           "  --screenshot FILE   write the window's last frame to FILE as a PNG when the run ends\n"
           "  --scene NAME        start in this scene (default Loading; EngineDemo shows the engine,\n"
           "                      KitGallery the framework's interface kits)\n"
           "  --seed N            seed of the random generator (default 1)\n"
           "  --dt SECONDS        headless frame duration (default 1/60)\n"
           "  --data-dir DIR      persistent data directory (default $XDG_DATA_HOME/velmoor)\n"
           "  --settings FILE     deployment settings merged over the shipped ones\n"
           "  --script FILE       drive the run with commands from FILE, or - for standard input\n"
           "  --autoplay          play like a person (taps, takes reward offers) and print a session report\n"
           "  --report FILE       also write the session report to FILE as an HTML page with plots\n"
           "  --fps               show the frame rate over the game\n"
           "\n"
           "Script commands, one a line, each answered by one JSON line:\n"
           "  tap X Y | press X Y | drag X Y | release | swipe X1 Y1 X2 Y2 SECONDS\n"
           "  wait SECONDS | frames N | click PATH | find NAME | tree [PATH] | dump | quit\n"
           "  get KEY | set KEY int|float|string VALUE | del KEY\n"
           "Coordinates are in the 720 x 1280 reference frame, origin bottom left.\n";
}

std::string CommandLine::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/velmoor";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/velmoor";
    }
    return ".velmoor";
}

} // namespace app
