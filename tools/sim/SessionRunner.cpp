/*
 * Plays sessions as child processes and records how each one ended. Run drives it all on the
 * calling thread: it fills free slots through Start, polls the children with wait4, and hands an
 * ended one to Finish, which judges it and stores the verdict through WriteResult before `done` is
 * called. ReadResult is the reading side of the same result.json, so the two must agree on field
 * names. A missing result.json means the session has not ended, which is why sessions killed by
 * `stop` get none.
 */
#include "tools/sim/SessionRunner.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sim {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

/// An address no server answers on: port 0 cannot be connected to.
constexpr const char* kNoServer = "http://127.0.0.1:0/config/";

/// How often running sessions are looked at.
constexpr std::chrono::milliseconds kPoll{100};

// Uses the steady clock, so a change of the system time can neither trigger a timeout nor hide
// one.
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The shortest decimal text that reads back as exactly `value`.
std::string Number(double value) {
    char text[64];
    // to_chars writes no terminating zero and ignores the locale, so the string is built from the
    // range and has a point as its decimal mark everywhere: 3600.0 becomes "3600", 0.5 becomes
    // "0.5".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// A child that has been started and not yet reaped. `index` points into the plan's sessions, not
// into the list handed to Run.
struct Running {
    size_t index = 0;
    pid_t pid = -1;
    Clock::time_point start;
    // Set once the timeout kill is sent. The entry stays in the list until wait4 has reaped the
    // process, and the flag then tells Run to replace the verdict.
    bool killed = false;
};

} // namespace

int SessionRunner::Start(const BatchPlan::Session& session, std::string& cause) const {
    const std::string dir = mPlan.SessionDir(session);
    std::error_code ec;
    // Every session starts as a first start, in a data directory of its own.
    fs::remove_all(dir, ec);
    // Makes the session folder along with data/ below it; the log and the report need that folder
    // to exist.
    fs::create_directories(dir + "/data", ec);
    if (ec) {
        cause = "cannot make the session folder " + dir + ": " + ec.message();
        return -1;
    }
    const std::vector<std::string> args = {mPlan.velmoor,
                                           "--headless",
                                           "--autoplay",
                                           "--seed=" + std::to_string(session.seed),
                                           "--seconds=" + Number(mPlan.seconds),
                                           "--data-dir=" + dir + "/data",
                                           "--report=" + dir + "/report.html"};
    std::vector<std::string> env;
    const std::string& assets = mPlan.variants[session.variant].assets;
    // Copies the environment without the two variables set below, so the child cannot find a
    // second, inherited value. The lengths 15 and 20 include the '=', so a longer name that merely
    // begins the same way is kept.
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "VELMOOR_ASSETS=", 15) != 0 &&
            std::strncmp(*e, "VELMOOR_RESOURCEURL=", 20) != 0) {
            env.emplace_back(*e);
        }
    }
    // With no table folder the variable is left out altogether, not set to an empty value.
    if (!assets.empty()) {
        env.push_back("VELMOOR_ASSETS=" + assets);
    }
    // The game prefers tables downloaded from its server to its shipped ones. A session plays its
    // variant's tables, whatever server may answer on this machine or node: the download address is one
    // that refuses at once.
    env.emplace_back("VELMOOR_RESOURCEURL=" + std::string(kNoServer));
    // argv and envp only borrow the characters of `args` and `env`, so neither of those may change
    // or go away before posix_spawn returns. Both arrays must end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    const std::string log = dir + "/output.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child carries out these actions in the order they were added: standard output must
    // already be the log when standard error is made a copy of it. Sharing one open file also
    // keeps the two from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so the message is made from `failed` and not
    // from errno.
    const int failed = posix_spawn(&pid, mPlan.velmoor.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        cause = "cannot start " + mPlan.velmoor + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

SessionRunner::Outcome SessionRunner::Finish(const BatchPlan::Session& session, int status,
                                             double wallSeconds, double cpuSeconds) const {
    const std::string dir = mPlan.SessionDir(session);
    Outcome outcome;
    outcome.wallSeconds = wallSeconds;
    outcome.cpuSeconds = cpuSeconds;
    std::error_code ec;
    // The order of the tests matters: an exit status has a meaning only for a process that was not
    // ended by a signal, and the report is looked for only after a clean exit.
    if (WIFSIGNALED(status)) {
        outcome.cause =
            "ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.cause = "exit status " + std::to_string(WEXITSTATUS(status));
    } else if (!fs::is_regular_file(dir + "/report.json", ec)) {
        // Exit status 0 alone does not make a session played. The command line names report.html,
        // but the file required here is the report.json in the same folder.
        outcome.cause = "ended without writing report.json";
    } else {
        outcome.ok = true;
        // A played session's store and log are not needed again; a failed one's are kept to be read.
        fs::remove_all(dir + "/data", ec);
    }
    WriteResult(dir, outcome);
    return outcome;
}

// Stores an outcome in the form ReadResult reads. Calling it again for the same folder replaces
// the earlier result, which Run relies on for hung sessions.
void SessionRunner::WriteResult(const std::string& sessionDir, const Outcome& outcome) {
    const nlohmann::json j = {{"status", outcome.ok ? "ok" : "failed"},
                              {"cause", outcome.cause},
                              {"wallSeconds", outcome.wallSeconds},
                              {"cpuSeconds", outcome.cpuSeconds}};
    std::error_code ec;
    fs::create_directories(sessionDir, ec);
    // Written whole under another name first: a reader on another node never sees half a result.
    const std::string part = sessionDir + "/result.json.part";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the rename puts the file in place.
    std::ofstream(part, std::ios::trunc) << j.dump() << "\n";
    fs::rename(part, sessionDir + "/result.json", ec);
}

std::optional<SessionRunner::Outcome> SessionRunner::ReadResult(const std::string& sessionDir) {
    std::ifstream file(sessionDir + "/result.json");
    if (!file) {
        return std::nullopt;
    }
    // The last argument turns exceptions off: broken text gives a discarded value, which becomes a
    // failed outcome below. Such a session therefore counts as ended, unlike one without a file.
    const nlohmann::json j = nlohmann::json::parse(file, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("status")) {
        return Outcome{false, "its result.json cannot be read", 0.0, 0.0};
    }
    Outcome outcome;
    outcome.ok = j.value("status", "") == "ok";
    outcome.cause = j.value("cause", "");
    outcome.wallSeconds = j.value("wallSeconds", 0.0);
    outcome.cpuSeconds = j.value("cpuSeconds", 0.0);
    return outcome;
}

// Each round refills the slots, sleeps, then reaps. `done` hears of sessions in the order they
// end, not in the order of `indices`. `jobs` must be at least 1, or nothing would start and the
// loop would not end.
void SessionRunner::Run(const std::vector<size_t>& indices, int jobs,
                        const std::function<void(size_t, const Outcome&)>& done,
                        const std::function<bool()>& stop) {
    std::vector<Running> running;
    size_t next = 0;
    while (next < indices.size() || !running.empty()) {
        if (stop()) {
            // Every child is killed and reaped before returning, so none outlives the call. `done`
            // is not called for them.
            for (Running& r : running) {
                kill(r.pid, SIGKILL);
                waitpid(r.pid, nullptr, 0);
            }
            return;
        }
        // A session that cannot start takes no slot, so the loop goes straight on to the next
        // index until `jobs` processes run or the list is used up.
        while (next < indices.size() && static_cast<int>(running.size()) < jobs) {
            const size_t index = indices[next++];
            const BatchPlan::Session& session = mPlan.sessions[index];
            const BatchPlan::Variant& variant = mPlan.variants[session.variant];
            // A faulty variant brings its cause along and Start is skipped; otherwise Start fills
            // in the cause if it fails.
            std::string cause = variant.fault;
            const int pid = cause.empty() ? Start(session, cause) : -1;
            if (pid < 0) {
                const std::string dir = mPlan.SessionDir(session);
                std::error_code ec;
                // Clears what an earlier batch may have left, then leaves a log and a result as a
                // session that ran and failed would.
                fs::remove_all(dir, ec);
                fs::create_directories(dir, ec);
                std::ofstream(dir + "/output.log") << "velmoor-sim: not played: " << cause << "\n";
                const Outcome outcome{false, cause, 0.0, 0.0};
                WriteResult(dir, outcome);
                done(index, outcome);
                continue;
            }
            running.push_back(Running{index, pid, Clock::now(), false});
        }
        std::this_thread::sleep_for(kPoll);
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            rusage usage{};
            // wait4 gives the processor time of this one child, where getrusage would add up all
            // that have ended. WNOHANG makes it answer 0 while the child still runs.
            const pid_t ended = wait4(it->pid, &status, WNOHANG, &usage);
            if (ended == 0) {
                if (!it->killed && Since(it->start) > mPlan.timeout) {
                    kill(it->pid, SIGKILL);
                    it->killed = true;
                }
                ++it;
                continue;
            }
            const BatchPlan::Session& session = mPlan.sessions[it->index];
            // Whole seconds and microseconds are summed apart: 2.7 s user and 1.6 s system give 3
            // + 1300000 / 1e6 = 4.3.
            Outcome outcome =
                Finish(session, status, Since(it->start),
                       static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
            // Finish took the kill for an ordinary signal, so its result is written over with the
            // real cause. A session that ended by itself just before the kill counts as hung too.
            if (it->killed) {
                outcome.ok = false;
                outcome.cause =
                    "hung: still running after " + Number(mPlan.timeout) + " s of the real clock, stopped";
                WriteResult(mPlan.SessionDir(session), outcome);
            }
            done(it->index, outcome);
            it = running.erase(it);
        }
    }
}

} // namespace sim
