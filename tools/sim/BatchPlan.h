#pragma once

#include "tools/sim/SimCommandLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// A batch laid out on disk: its table variants, its sessions and where each one's files go. Kept as
/// OUT/plan.json, so that a Slurm task on another node plays exactly the sessions planned here.
///
///     OUT/variants/NAME/assets/     the shipped assets with data/ linked to the variant's tables
///     OUT/sessions/NAME/seed-S/     report.html, report.json, output.log, result.json, data/
struct BatchPlan {
    /// One table folder and the asset root its sessions play with.
    struct Variant {
        std::string name;
        std::string tables;
        /// VELMOOR_ASSETS of its sessions; empty for the shipped assets.
        std::string assets;
        /// Why its sessions cannot be played (the tables' faults); empty when they can.
        std::string fault;
    };
    struct Session {
        size_t variant = 0;
        uint64_t seed = 0;
    };

    std::string out;
    std::string velmoor;
    double seconds = 0.0;
    /// Real seconds a session may take.
    double timeout = 0.0;
    /// Sessions a Slurm task plays.
    int block = 1;
    std::vector<Variant> variants;
    /// Seed-major: every variant of the first seed, then of the next.
    std::vector<Session> sessions;

    /// Lays out a batch for these options: checks each table folder with the tables' linter, links an
    /// asset root for each variant, clears sessions left by an earlier batch in OUT. Nothing, with
    /// `error` set, when OUT or the game cannot be used.
    static std::optional<BatchPlan> Make(const SimCommandLine& cl, std::string& error);
    /// The plan a batch saved in `out`.
    static std::optional<BatchPlan> Load(const std::string& out, std::string& error);
    bool Save(std::string& error) const;

    /// The folder of one session's files.
    std::string SessionDir(const Session& session) const;
    /// The Slurm tasks needed for every session, `block` sessions each.
    int TaskCount() const;
};

} // namespace sim
