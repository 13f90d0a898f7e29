#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The options of velmoor-sim: which sessions to play (seeds x table folders x a length), where, and how.
struct SimCommandLine {
    bool help = false;
    /// Seeds in the order given, without repeats.
    std::vector<uint64_t> seeds;
    /// Game seconds each session plays.
    double seconds = 3600.0;
    /// Table folders, one variant each; empty: the shipped tables.
    std::vector<std::string> tables;
    /// Folder the sessions, their reports and the economy report go to.
    std::string out;
    /// Sessions played at once on this machine.
    int jobs = 1;
    /// Submit the batch to Slurm instead of playing it here.
    bool slurm = false;
    /// Options handed to sbatch as they stand ("--partition=gpu"), in the order given.
    std::vector<std::string> sbatchOptions;
    /// Sessions one Slurm task plays one after another; 0: about an hour of game time a task.
    int block = 0;
    /// Seconds of the real clock a session may take before it counts as hung; 0: from its length.
    double sessionTimeout = 0.0;
    /// The velmoor executable; empty: the one built beside this program.
    std::string velmoor;
    /// Writes the report again from the sessions of the batch already in --out, playing nothing.
    bool gather = false;
    /// Plays one Slurm array task's block of an already planned batch (set by the job script).
    std::optional<int> task;

    /// Parses the arguments after the program name; nothing, with `error` set, on a usage error.
    static std::optional<SimCommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// Seeds from "A-B" ranges and single seeds joined by commas ("1-50,77"); nothing for other text or
    /// a range that runs backwards.
    static std::optional<std::vector<uint64_t>> ParseSeeds(const std::string& text);
    /// The --help text.
    static std::string Usage();
};

} // namespace sim
