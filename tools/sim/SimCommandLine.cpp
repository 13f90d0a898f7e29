/*
 * Turns the arguments into a SimCommandLine or one error message. CLI11 sorts out the options and
 * which of them exclude each other, leaving the numbers as text; Parse then converts and checks
 * each of them itself, so that an error can name the option and quote what was typed. A field is
 * overwritten only when its option was given, so the defaults in the struct hold otherwise.
 * ParseSeeds does the seed list on its own and needs nothing from Parse.
 */
#include "tools/sim/SimCommandLine.h"

#include "engine/base/DecimalText.h"

#include <CLI/CLI.hpp>

#include <set>
#include <thread>

namespace sim {
namespace {

/// The most seeds one batch plays: a typing slip such as "1-1000000000" should not plan a billion sessions.
constexpr size_t kMostSeeds = 1000000;

} // namespace

// Walks the comma-separated parts and expands each in place: "3,1-4" gives 3, 1, 2, 4, the second
// 3 being dropped. One bad part refuses the whole text.
std::optional<std::vector<uint64_t>> SimCommandLine::ParseSeeds(const std::string& text) {
    std::vector<uint64_t> seeds;
    std::set<uint64_t> seen;
    size_t start = 0;
    // The `<=` gives the empty part after a trailing comma its turn instead of passing over it.
    // After the last part `comma` is the text's size, so `start` moves one past it and the loop
    // ends.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const size_t dash = part.find('-');
        // Without a dash, `dash` is npos and substr takes the whole part; first and last are then
        // the same seed.
        const std::optional<uint64_t> first = engine::DecimalText::Unsigned(part.substr(0, dash));
        const std::optional<uint64_t> last =
            dash == std::string::npos ? first : engine::DecimalText::Unsigned(part.substr(dash + 1));
        // A backwards range must be ruled out before the subtraction, which would wrap around in
        // unsigned arithmetic. The width is checked before anything is expanded: 1-1000000 differs
        // by 999999 and passes, 1-1000001 does not.
        if (!first || !last || *last < *first || *last - *first >= kMostSeeds) {
            return std::nullopt;
        }
        // The end is tested inside the loop because `seed <= *last` would hold forever for a range
        // that ends at the largest 64-bit number.
        for (uint64_t seed = *first;; ++seed) {
            if (seen.insert(seed).second) {
                seeds.push_back(seed);
            }
            // Holds the limit across parts: in "1-1000000,1000001" each part passes alone, but
            // together they are one seed too many.
            if (seeds.size() > kMostSeeds) {
                return std::nullopt;
            }
            if (seed == *last) {
                break;
            }
        }
        start = comma + 1;
    }
    return seeds;
}

std::optional<SimCommandLine> SimCommandLine::Parse(const std::vector<std::string>& args,
                                                    std::string& error) {
    SimCommandLine cl;
    // hardware_concurrency may answer 0 when the number is not known; at least one session must
    // run at a time.
    cl.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CLI::App app("velmoor-sim", "velmoor-sim");
    // Removes CLI11's built-in help, which would end the parse with an exception and print its own
    // text. The flag below only sets a field, and the text comes from Usage.
    app.set_help_flag();
    // Applies to options added after this line, so it has to come first: of a repeated option the
    // last value counts, unless the option asks for TakeAll.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("-h,--help", cl.help);
    std::string seeds = "1";
    // An empty text means the option was not given, and the checks below then leave the default
    // alone.
    std::string hours;
    std::string seconds;
    std::string jobs;
    std::string block;
    std::string timeout;
    std::string task;
    app.add_option("--seeds", seeds);
    CLI::Option* hoursOption = app.add_option("--hours", hours);
    // Giving both --hours and --seconds is a parse error, so at most one of the two texts is
    // filled further down.
    app.add_option("--seconds", seconds)->excludes(hoursOption);
    app.add_option("--tables", cl.tables)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--out", cl.out);
    CLI::Option* jobsOption = app.add_option("--jobs", jobs);
    app.add_flag("--slurm", cl.slurm)->excludes(jobsOption);
    for (const char* passed : {"--partition", "--time", "--account"}) {
        // The callback runs inside app.parse, while `cl` is still alive, and `passed` points at a
        // string literal. `--time 30` is kept as "--time=30", ready for sbatch.
        app.add_option_function<std::string>(passed,
                                             [&cl, passed](const std::string& value) {
                                                 cl.sbatchOptions.push_back(std::string(passed) + "=" +
                                                                            value);
                                             })
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    app.add_option("--block", block);
    app.add_option("--session-timeout", timeout);
    app.add_option("--velmoor", cl.velmoor);
    app.add_option("--task", task);
    app.add_flag("--gather", cl.gather);
    try {
        // This overload of parse takes its arguments from the back of the vector, so they must be
        // handed over in reverse.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    // Comes before the checks, so that --help works alone, without the otherwise required --out.
    if (cl.help) {
        return cl;
    }
    // Gives nothing for text that is not a number as well as for zero and below, so callers have
    // one failure to report.
    const auto positive = [](const std::string& text) {
        const std::optional<double> v = engine::DecimalText::Real(text);
        return v && *v > 0.0 ? v : std::nullopt;
    };
    const auto whole = [](const std::string& text, int minimum) {
        const std::optional<int> v = engine::DecimalText::Int(text);
        return v && *v >= minimum ? v : std::nullopt;
    };
    if (std::optional<std::vector<uint64_t>> list = ParseSeeds(seeds)) {
        cl.seeds = *list;
    } else {
        error = "--seeds needs whole numbers and ranges such as 1-200 or 1,5,9-12, not \"" + seeds + "\"";
        return std::nullopt;
    }
    if (!hours.empty() || !seconds.empty()) {
        const std::optional<double> length = positive(hours.empty() ? seconds : hours);
        if (!length) {
            error = std::string(hours.empty() ? "--seconds" : "--hours") +
                    " needs a positive number, not \"" + (hours.empty() ? seconds : hours) + "\"";
            return std::nullopt;
        }
        // --hours 1.5 becomes 5400 seconds; --seconds 90 stays 90.
        cl.seconds = hours.empty() ? *length : *length * 3600.0;
    }
    // One row for each whole-number option: its text, its name for the message, the smallest value
    // allowed and where the value goes. Rows refer to the local strings and copy nothing.
    struct Whole {
        const std::string& text;
        const char* name;
        int minimum;
        int* field;
    };
    int taskIndex = 0;
    for (const Whole& w : {Whole{jobs, "--jobs", 1, &cl.jobs}, Whole{block, "--block", 1, &cl.block},
                           Whole{task, "--task", 0, &taskIndex}}) {
        if (w.text.empty()) {
            continue;
        }
        const std::optional<int> value = whole(w.text, w.minimum);
        if (!value) {
            error = std::string(w.name) + " needs a whole number of at least " + std::to_string(w.minimum) +
                    ", not \"" + w.text + "\"";
            return std::nullopt;
        }
        *w.field = *value;
    }
    // Whether a task was given is read from the text, because 0 is a valid task and cannot stand
    // for "none".
    if (!task.empty()) {
        cl.task = taskIndex;
    }
    if (!timeout.empty()) {
        const std::optional<double> value = positive(timeout);
        if (!value) {
            error = "--session-timeout needs a positive number of seconds, not \"" + timeout + "\"";
            return std::nullopt;
        }
        cl.sessionTimeout = *value;
    }
    // Required in every mode but --help: --task and --gather find their batch in this folder.
    if (cl.out.empty()) {
        error = "--out needs the folder the sessions and the report go to";
        return std::nullopt;
    }
    if (!cl.sbatchOptions.empty() && !cl.slurm) {
        error = "--partition, --time and --account are handed to sbatch; they need --slurm";
        return std::nullopt;
    }
    return cl;
}

// The defaults quoted here are set elsewhere, in the struct and in Parse, and must be changed
// together with them. --task is left out, since the job script is what passes it.
std::string SimCommandLine::Usage() {
    return "usage: velmoor-sim --out DIR [options]\n"
           "\n"
           "Plays a batch of headless autoplay sessions, each a seed x a table folder x a length in a data\n"
           "directory of its own, and writes the economy report across seeds: DIR/report.html (with plots),\n"
           "DIR/report.csv (the figures) and DIR/sessions.csv (one line a session).\n"
           "\n"
           "  --seeds LIST          seeds to play: ranges and single seeds, such as 1-200 or 1,5,9-12 "
           "(default 1)\n"
           "  --hours H             game hours each session plays (default 1)\n"
           "  --seconds N           game seconds each session plays, instead of --hours\n"
           "  --tables DIR          a folder of the four configuration tables; repeat it to compare "
           "variants\n"
           "                        (default: the shipped assets/data)\n"
           "  --out DIR             folder of the sessions and the report; on Slurm, one the nodes share\n"
           "  --jobs N              sessions played at once on this machine (default: the number of cores)\n"
           "  --slurm               submit the batch to Slurm as one job array instead (sbatch, squeue, "
           "scancel)\n"
           "  --partition P, --time T, --account A\n"
           "                        handed to sbatch as --partition=P, --time=T, --account=A\n"
           "  --block N             sessions each Slurm task plays (default: about an hour of game time)\n"
           "  --session-timeout S   real seconds after which a session counts as hung and is stopped\n"
           "                        (default: 300 plus its game seconds)\n"
           "  --velmoor FILE        the game to play (default: the velmoor built with this program)\n"
           "  --gather              write the report again from the batch already in --out, playing nothing\n"
           "  --help                show this text\n"
           "Every option also takes the form --option=value.\n"
           "\n"
           "Exit status: 0 every session played, 1 some session failed (listed with its seed, cause and\n"
           "log), 2 usage error.\n";
}

} // namespace sim
