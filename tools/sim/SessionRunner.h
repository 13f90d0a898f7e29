#pragma once

#include "tools/sim/BatchPlan.h"

#include <functional>
#include <string>
#include <vector>

namespace sim {

/// Plays sessions of a plan as velmoor processes, a few at once, and writes each one's result.json: "ok",
/// or "failed" with the cause (its exit status or signal, a hang past the plan's timeout, a missing
/// report, or its variant's table faults). A failed session keeps its data directory and log.
class SessionRunner {
public:
    /// What became of one session.
    struct Outcome {
        bool ok = false;
        std::string cause;
        double wallSeconds = 0.0;
        /// Processor seconds (user and system) the game used.
        double cpuSeconds = 0.0;
    };

    explicit SessionRunner(const BatchPlan& plan) : mPlan(plan) {}

    /// Plays the sessions at these indices of the plan, `jobs` at once; `done` is told each one's end.
    /// Returns early, stopping what runs, once `stop` answers true.
    void Run(const std::vector<size_t>& indices, int jobs,
             const std::function<void(size_t, const Outcome&)>& done, const std::function<bool()>& stop);

    /// The result a session's folder holds; nothing when it has not ended.
    static std::optional<Outcome> ReadResult(const std::string& sessionDir);

private:
    /// Starts one session's process; its pid, or -1 with `cause` set.
    int Start(const BatchPlan::Session& session, std::string& cause) const;
    /// Judges a session that ended with `status` (from waitpid) and writes its result.
    Outcome Finish(const BatchPlan::Session& session, int status, double wallSeconds,
                   double cpuSeconds) const;
    static void WriteResult(const std::string& sessionDir, const Outcome& outcome);

    const BatchPlan& mPlan;
};

} // namespace sim
