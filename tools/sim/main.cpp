// velmoor-sim: plays batches of headless autoplay sessions here or on a Slurm cluster and writes the
// economy report across seeds and table variants.
//
//     velmoor-sim --seeds 1-200 --hours 1 --tables assets/data --tables my-tables --out sim-out --jobs 6
//
// See --help for the options.

#include "tools/sim/BatchPlan.h"
#include "tools/sim/EconomyReport.h"
#include "tools/sim/SessionRunner.h"
#include "tools/sim/SimCommandLine.h"
#include "tools/sim/SlurmBatch.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <unistd.h>

namespace {

// The exit statuses that Usage promises. kFailures also stands for a batch that could not be
// planned, loaded, submitted or reported.
constexpr int kDone = 0;
constexpr int kFailures = 1;
constexpr int kUsage = 2;

// Written by the signal handler and polled by the `stop` callbacks. It is not set back to false,
// so one signal ends every later wait as well.
std::atomic<bool> gStop{false};

// Only sets the flag, since little else is allowed in a signal handler. Killing children or
// cancelling the job happens in the loops that poll it.
void OnSignal(int) {
    gStop = true;
}

// Rounds to the nearest second, then shows two units: 3725 gives "1h02m", and 59.6 rounds to 60
// and gives "1m00s".
std::string Duration(double seconds) {
    char text[32];
    const long s = static_cast<long>(seconds + 0.5);
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%ldh%02ldm", s / 3600, s / 60 % 60);
    } else {
        std::snprintf(text, sizeof text, "%ldm%02lds", s / 60, s % 60);
    }
    return text;
}

/// The progress line of a local batch: a bar, sessions done, game hours simulated, failures, time left.
class Progress {
public:
    Progress(size_t total, double sessionSeconds) : mTotal(total), mSessionSeconds(sessionSeconds) {}

    // SessionRunner calls this from the thread that runs it, so the counters need no lock.
    void SessionDone(bool ok) {
        ++mDone;
        mFailed += ok ? 0 : 1;
        Show();
    }

    // The redrawn bar ends without a line break; this adds it so that later output starts on a
    // line of its own.
    void Finish() const {
        if (mTerminal) {
            std::cerr << "\n";
        }
    }

private:
    void Show() {
        constexpr int kWidth = 30;
        const double share = mTotal == 0 ? 1.0 : static_cast<double>(mDone) / static_cast<double>(mTotal);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
        // Assumes the rest goes at the average pace so far. Elapsed time is real time, so sessions
        // running side by side are already accounted for: 50 of 200 done in 100 s is 2 s each, and
        // 150 more make "5m00s".
        const double left =
            mDone == 0 ? 0.0 : elapsed / static_cast<double>(mDone) * static_cast<double>(mTotal - mDone);
        // Rounds down, so the bar is full only when all sessions are done: 50 of 200 is 7.5 and
        // fills 7 of the 30 places.
        const int filled = static_cast<int>(share * kWidth);
        char line[256];
        std::snprintf(line, sizeof line, "[%s%s] %zu/%zu sessions, %.1f game hours, %zu failed, %s left",
                      std::string(static_cast<size_t>(filled), '#').c_str(),
                      std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), mDone, mTotal,
                      static_cast<double>(mDone) * mSessionSeconds / 3600.0, mFailed, Duration(left).c_str());
        // On a terminal the bar redraws in place; a log file gets a line each tenth of the batch.
        if (mTerminal) {
            std::cerr << "\r" << line << std::flush;
        } else if (mDone == mTotal || mDone * 10 / std::max<size_t>(mTotal, 1) !=
                                          (mDone - 1) * 10 / std::max<size_t>(mTotal, 1)) {
            // Reached when the count of whole tenths changes: of 200 sessions the 20th gives 1
            // where the 19th gave 0. With ten sessions or fewer that is every session.
            std::cerr << line << "\n";
        }
    }

    const size_t mTotal;
    const double mSessionSeconds;
    size_t mDone = 0;
    size_t mFailed = 0;
    // Looks at standard error, because that is where the bar is written.
    const bool mTerminal = isatty(STDERR_FILENO) != 0;
    // The clock starts when the object is made, so it should be created right before the batch
    // runs.
    const std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

/// This program's own path, as Slurm's nodes start it.
std::string Self() {
    std::error_code ec;
    // The link holds the absolute path, which the job script can start from any folder. If it
    // cannot be read, the bare name is left for the node's PATH to find.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "velmoor-sim" : exe.string();
}

// One array task, run on a node by the job script. It loads the stored plan instead of making a
// new one and writes no report. Failed sessions do not change its exit status, as their
// result.json tells of them.
int PlayTask(const sim::SimCommandLine& cl) {
    std::string error;
    const std::optional<sim::BatchPlan> plan = sim::BatchPlan::Load(cl.out, error);
    if (!plan) {
        std::cerr << "velmoor-sim: " << error << "\n";
        return kFailures;
    }
    // The first session of this task's block: task 2 with a block of 10 starts at 20. The last
    // block may be shorter, and a task past the end of the plan plays nothing.
    const size_t first = static_cast<size_t>(*cl.task) * static_cast<size_t>(plan->block);
    std::vector<size_t> indices;
    for (size_t i = first; i < plan->sessions.size() && i < first + static_cast<size_t>(plan->block); ++i) {
        indices.push_back(i);
    }
    // Plays one session at a time, since the job asks for a single Slurm task; the array is what
    // brings the parallel work.
    sim::SessionRunner(*plan).Run(
        indices, 1,
        [&](size_t index, const sim::SessionRunner::Outcome& outcome) {
            // endl flushes after each session, so the task's log can be followed while the block
            // is still running.
            std::cout << "seed " << plan->sessions[index].seed << " of "
                      << plan->variants[plan->sessions[index].variant].name << ": "
                      << (outcome.ok ? "played" : "failed: " + outcome.cause) << std::endl;
        },
        [] { return gStop.load(); });
    return kDone;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closed before the test because a full disk may show only when the buffered text is flushed.
    file.close();
    return static_cast<bool>(file);
}

// Builds the report from the plan and its folder alone, so it works the same after a local batch,
// a Slurm batch, a stopped one or with --gather. Its exit status is that of the program.
int Gather(const sim::BatchPlan& plan) {
    const sim::EconomyReport report(plan);
    const std::string html = plan.out + "/report.html";
    if (!WriteFile(html, report.Html()) || !WriteFile(plan.out + "/report.csv", report.Csv()) ||
        !WriteFile(plan.out + "/sessions.csv", report.SessionsCsv())) {
        std::cerr << "velmoor-sim: cannot write the report in " << plan.out << "\n";
        return kFailures;
    }
    for (const sim::EconomyReport::Failure& f : report.Failures()) {
        std::cout << "failed: " << f.variant << " seed " << f.seed << ": " << f.cause << " (log " << f.log
                  << ")\n";
    }
    if (plan.variants.size() > 1) {
        // Variant 0, the first one, is the baseline: with three variants this prints the second
        // minus the first and the third minus the first.
        for (size_t v = 1; v < plan.variants.size(); ++v) {
            const sim::EconomyReport::Difference d = report.DifferenceOf(v, "dollarsWon");
            char line[256];
            // An interval needs a spread, and a single seed has none.
            if (d.n < 2) {
                std::snprintf(line, sizeof line, "dollars won, %s minus %s: too few seeds played by both\n",
                              plan.variants[v].name.c_str(), plan.variants[0].name.c_str());
            } else {
                std::snprintf(line, sizeof line,
                              "dollars won, %s minus %s: %+.2f (95%% interval %+.2f ... %+.2f, %zu seeds)\n",
                              plan.variants[v].name.c_str(), plan.variants[0].name.c_str(), d.mean, d.low,
                              d.high, d.n);
            }
            std::cout << line;
        }
    }
    if (report.CpuSecondsPerGameHour() > 0.0) {
        std::printf("velmoor-sim: a game hour took %.0f processor seconds\n", report.CpuSecondsPerGameHour());
    }
    std::cout << "velmoor-sim: " << report.Played() << " sessions played, " << report.Failures().size()
              << " failed; report " << html << "\n";
    // One failed session is enough for exit status 1, even though the report was written.
    return report.Failures().empty() ? kDone : kFailures;
}

} // namespace

// The modes are tried in a fixed order: help, one Slurm task, gathering, then a new batch. Task
// and gather must come before BatchPlan::Make, as both work on the plan already stored in --out.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<sim::SimCommandLine> cl =
        sim::SimCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::cerr << "velmoor-sim: " << error << "\nrun velmoor-sim --help for usage\n";
        return kUsage;
    }
    if (cl->help) {
        std::cout << sim::SimCommandLine::Usage();
        return kDone;
    }
    // Installed before anything is started, so that an interrupt leads to an orderly stop and a
    // report of what was finished.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (cl->task) {
        return PlayTask(*cl);
    }
    if (cl->gather) {
        const std::optional<sim::BatchPlan> played = sim::BatchPlan::Load(cl->out, error);
        if (!played) {
            std::cerr << "velmoor-sim: " << error << "\n";
            return kFailures;
        }
        return Gather(*played);
    }
    const std::optional<sim::BatchPlan> plan = sim::BatchPlan::Make(*cl, error);
    if (!plan) {
        std::cerr << "velmoor-sim: " << error << "\n";
        return kFailures;
    }
    // Only a warning: the other variants are still played, and the runner records the sessions of
    // this one as failed with the same cause.
    for (const sim::BatchPlan::Variant& v : plan->variants) {
        if (!v.fault.empty()) {
            std::cerr << "velmoor-sim: variant " << v.name << " will not be played: " << v.fault << "\n";
        }
    }
    if (cl->slurm) {
        // A refused submission ends here without a report, while a batch that was stopped goes on
        // to Gather.
        if (!sim::SlurmBatch(*plan, Self(), cl->sbatchOptions).Run(error, [] { return gStop.load(); })) {
            std::cerr << "velmoor-sim: " << error << "\n";
            return kFailures;
        }
    } else {
        std::vector<size_t> indices(plan->sessions.size());
        // Plays every session in the order of the plan: 0, 1, 2 and so on.
        std::iota(indices.begin(), indices.end(), size_t{0});
        Progress progress(indices.size(), plan->seconds);
        sim::SessionRunner(*plan).Run(
            indices, cl->jobs,
            [&](size_t, const sim::SessionRunner::Outcome& o) { progress.SessionDone(o.ok); },
            [] { return gStop.load(); });
        progress.Finish();
    }
    // Stopping does not skip the report; control goes on to Gather with whatever results are
    // there.
    if (gStop) {
        std::cerr << "velmoor-sim: stopped; the report covers the sessions that ended\n";
    }
    return Gather(*plan);
}
