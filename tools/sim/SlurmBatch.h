#pragma once

#include "tools/sim/BatchPlan.h"

#include <functional>
#include <string>
#include <vector>

namespace sim {

/// Plays a planned batch on a Slurm cluster as one job array: each array task plays a block of the plan's
/// sessions (velmoor-sim --task), the results landing in the plan's folder, which the nodes must share.
/// Needs only sbatch, squeue and scancel. It waits, shows progress from the queue, submits the tasks that
/// failed (sessions without a result) once more, and returns when none is left in the queue.
class SlurmBatch {
public:
    /// `sim` is this program as the nodes start it; `sbatchOptions` are handed to sbatch as they stand.
    SlurmBatch(const BatchPlan& plan, std::string sim, std::vector<std::string> sbatchOptions);

    /// Submits and waits; false, with `error` set, when sbatch refuses the job. Cancels the job and returns
    /// once `stop` answers true.
    bool Run(std::string& error, const std::function<bool()>& stop);

private:
    /// Submits the array tasks `tasks` ("0-7", "2,5"); the job id, or empty with `error` set.
    std::string Submit(const std::string& tasks, std::string& error) const;
    /// Waits until job `id` has left the queue, showing progress.
    void Wait(const std::string& id, const std::function<bool()>& stop) const;
    /// Tasks some of whose sessions have no result.
    std::vector<int> Unfinished() const;
    size_t SessionsDone() const;

    const BatchPlan& mPlan;
    std::string mSim;
    std::vector<std::string> mSbatchOptions;
    std::string mScript;
};

} // namespace sim
