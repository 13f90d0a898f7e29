/*
 * Plays a plan through Slurm's command-line tools. Run writes a job script, submits it as an array
 * through Submit, and blocks in Wait until the queue no longer knows the job; tasks that
 * Unfinished then finds are submitted a second time. The tasks share no memory with this process:
 * what they achieved is read from the result.json files in the plan's folder. RunProgram is the
 * one way out to sbatch, squeue and scancel.
 */
#include "tools/sim/SlurmBatch.h"

#include "tools/sim/SessionRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sim {
namespace fs = std::filesystem;
namespace {

/// How often the queue is asked.
constexpr std::chrono::seconds kQueuePoll{2};

// The status stays -1 when the program could not be started or did not exit by itself, so a test
// against 0 covers those cases too.
struct CommandResult {
    int status = -1;
    std::string output;
};

/// Runs a program found on PATH with these arguments (no shell) and collects its standard output.
CommandResult RunProgram(const std::vector<std::string>& args) {
    CommandResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy onto standard output must be made before the pipe's own descriptors are closed in
    // the child. Standard error is not redirected, so the tool's messages go where this program's
    // do.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's writing end has to go before reading starts: while it is open, read would never
    // report the end of the output.
    close(pipeEnds[1]);
    if (failed == 0) {
        char buffer[4096];
        ssize_t n = 0;
        // Reads to the end before waiting for the child. The other way round, a child with more
        // output than the pipe holds would block while the parent waits for it.
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            result.output.append(buffer, static_cast<size_t>(n));
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    if (failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

/// Text as one word of a POSIX shell script.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Nothing is special between single quotes except the quote itself, so it is written as
        // close, escaped quote, reopen: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Gives the list form that --array accepts: tasks 2 and 5 become "2,5".
std::string Joined(const std::vector<int>& tasks) {
    std::string text;
    for (int t : tasks) {
        text += (text.empty() ? "" : ",") + std::to_string(t);
    }
    return text;
}

} // namespace

// Keeps a reference to the plan, which must outlive this object; the other two arguments are
// owned.
SlurmBatch::SlurmBatch(const BatchPlan& plan, std::string sim, std::vector<std::string> sbatchOptions)
    : mPlan(plan), mSim(std::move(sim)), mSbatchOptions(std::move(sbatchOptions)),
      mScript(plan.out + "/slurm/task.sh") {}

// In the log's name Slurm puts the job id for %A and the array index for %a, so task 4 of job 123
// writes task-123_4.log.
std::string SlurmBatch::Submit(const std::string& tasks, std::string& error) const {
    std::vector<std::string> args = {"sbatch",
                                     "--parsable",
                                     "--array=" + tasks,
                                     "--job-name=velmoor-sim",
                                     "--ntasks=1",
                                     "--output=" + mPlan.out + "/slurm/task-%A_%a.log",
                                     "--chdir=" + mPlan.out};
    // The caller's options must stand before the script, because sbatch hands whatever follows the
    // script's name to the script.
    args.insert(args.end(), mSbatchOptions.begin(), mSbatchOptions.end());
    args.push_back(mScript);
    const CommandResult submitted = RunProgram(args);
    // --parsable answers "id" or "id;cluster".
    std::string id = submitted.output.substr(0, submitted.output.find_first_of(";\n"));
    // Anything but a plain number is refused, since the id goes on to squeue and scancel.
    // "123;cluster" has been cut to "123" by now.
    if (submitted.status != 0 || id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
        error = "sbatch refused the job array (exit status " + std::to_string(submitted.status) +
                "): " + submitted.output;
        return "";
    }
    return id;
}

// Counts files without reading them, as it runs at every poll. Failed sessions have a result as
// well and are counted.
size_t SlurmBatch::SessionsDone() const {
    size_t done = 0;
    for (const BatchPlan::Session& session : mPlan.sessions) {
        std::error_code ec;
        done += fs::is_regular_file(mPlan.SessionDir(session) + "/result.json", ec) ? 1 : 0;
    }
    return done;
}

std::vector<int> SlurmBatch::Unfinished() const {
    std::vector<int> tasks;
    for (int task = 0; task < mPlan.TaskCount(); ++task) {
        // The same slice PlayTask plays: with 25 sessions and a block of 10, task 2 covers
        // sessions 20 to 24. The two must stay in step.
        const size_t first = static_cast<size_t>(task) * static_cast<size_t>(mPlan.block);
        const size_t end = std::min(mPlan.sessions.size(), first + static_cast<size_t>(mPlan.block));
        for (size_t i = first; i < end; ++i) {
            // A failed session has a result and does not bring its task back; one missing result
            // is enough to list the whole task.
            if (!SessionRunner::ReadResult(mPlan.SessionDir(mPlan.sessions[i]))) {
                tasks.push_back(task);
                break;
            }
        }
    }
    return tasks;
}

void SlurmBatch::Wait(const std::string& id, const std::function<bool()>& stop) const {
    const bool terminal = isatty(STDERR_FILENO) != 0;
    std::string last;
    while (true) {
        // Cancels the job and returns at once, without waiting for its tasks to disappear from the
        // queue.
        if (stop()) {
            RunProgram({"scancel", id});
            return;
        }
        // --array prints one line for each task instead of folding pending ones together, and %T
        // is its state, so counting equal lines counts tasks.
        const CommandResult queue =
            RunProgram({"squeue", "--noheader", "--array", "--jobs=" + id, "--format=%T"});
        // The map keeps the states sorted, so an unchanged queue gives the same line again and the
        // comparison with `last` works.
        std::map<std::string, int> states;
        std::istringstream lines(queue.output);
        for (std::string state; std::getline(lines, state);) {
            if (!state.empty()) {
                states[state]++;
            }
        }
        // The queue forgets a job some time after its last task ends; an error answer means the same.
        if (queue.status != 0 || states.empty()) {
            break;
        }
        std::string line = "velmoor-sim: job " + id + ":";
        for (const auto& [state, count] : states) {
            line += " " + std::to_string(count) + " " + state;
        }
        line +=
            "; sessions done " + std::to_string(SessionsDone()) + "/" + std::to_string(mPlan.sessions.size());
        if (terminal) {
            // Goes back to the start of the line and erases it, so a shorter line leaves no
            // remains of a longer one.
            std::cerr << "\r\033[K" << line << std::flush;
        } else if (line != last) {
            std::cerr << line << "\n";
        }
        last = line;
        std::this_thread::sleep_for(kQueuePoll);
    }
    if (terminal) {
        std::cerr << "\r\033[K";
    }
    std::cerr << "velmoor-sim: job " << id << " has left the queue; sessions done " << SessionsDone() << "/"
              << mPlan.sessions.size() << "\n";
}

// True means that the batch went through the queue or was stopped, not that every session was
// played. The second round is not checked again; the report shows what is still missing.
bool SlurmBatch::Run(std::string& error, const std::function<bool()>& stop) {
    std::error_code ec;
    fs::create_directories(mPlan.out + "/slurm", ec);
    {
        // The enclosing block closes the script before sbatch reads it. The task variable stands
        // outside Quoted so that the shell on the node fills it in, and exec lets velmoor-sim take
        // the shell's place, so it receives signals directly.
        std::ofstream script(mScript, std::ios::trunc);
        script << "#!/bin/sh\n# One task of a velmoor-sim batch: plays its block of the plan in " << mPlan.out
               << ".\n"
               << "exec " << Quoted(mSim) << " --task=\"$SLURM_ARRAY_TASK_ID\" --out=" << Quoted(mPlan.out)
               << "\n";
        if (!script) {
            error = "cannot write the job script " + mScript;
            return false;
        }
    }
    fs::permissions(mScript, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, ec);
    // Array bounds are inclusive: three tasks are "0-2".
    const std::string id = Submit("0-" + std::to_string(mPlan.TaskCount() - 1), error);
    if (id.empty()) {
        return false;
    }
    std::cerr << "velmoor-sim: submitted job " << id << ", " << mPlan.TaskCount() << " tasks of up to "
              << mPlan.block << " sessions\n";
    Wait(id, stop);
    // Wait also returns after a cancel, and the tasks cancelled there must not be submitted again.
    if (stop()) {
        return true;
    }
    // A task that died (its node, its time limit) left sessions without a result: once more, then they are
    // reported as never played.
    const std::vector<int> unfinished = Unfinished();
    if (unfinished.empty()) {
        return true;
    }
    std::cerr << "velmoor-sim: tasks " << Joined(unfinished)
              << " did not finish; submitting them once more\n";
    const std::string again = Submit(Joined(unfinished), error);
    if (again.empty()) {
        return false;
    }
    Wait(again, stop);
    return true;
}

} // namespace sim
