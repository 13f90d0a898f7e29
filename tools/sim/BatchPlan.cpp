/*
 * Plans a batch of game sessions, one for each seed and table variant, and keeps the plan in
 * plan.json in the output folder. Make resolves the paths, checks each table folder, builds a
 * linked asset root where a variant needs one, clears old results and saves; Load rebuilds the
 * same plan from the file. A session holds an index into the variants, so their order must not
 * change once sessions exist. Failures come back as an empty optional or false with the error text
 * filled in.
 */
#include "tools/sim/BatchPlan.h"

#include "tools/tables/TableFolder.h"
#include "tools/tables/TableLinter.h"

#include "engine/base/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace sim {
namespace fs = std::filesystem;
namespace {

/// The velmoor built in the same tree as this program: build/TREE/tools/sim/velmoor-sim beside
/// build/TREE/app/velmoor.
std::string BuiltVelmoor() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "velmoor";
    }
    // Climbs from the program's own folder: from build/TREE/tools/sim it tries tools/sim, then
    // tools, then TREE, where app/velmoor exists. The root directory itself is not tried.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "app" / "velmoor", ec)) {
            return (dir / "app" / "velmoor").string();
        }
    }
    return "velmoor";
}

/// The first faults of a table folder in one line; empty when it is clean.
std::string TableFaults(const std::string& dir) {
    // The game's loaders log what they read; the linter's faults say all that matters here.
    engine::Log::SetStderr(false);
    tables::TableFolder folder;
    // Loading faults come first in the list, so when there are any, the one quoted below is a
    // loading fault and not a lint fault.
    std::vector<std::string> faults = folder.Load(dir);
    for (const std::string& fault : tables::TableLinter().Lint(folder)) {
        faults.push_back(fault);
    }
    engine::Log::SetStderr(true);
    if (faults.empty()) {
        return "";
    }
    // With three faults the text gives the count 3, the first fault and a closing "; ...".
    std::string text =
        "the tables " + dir + " have " + std::to_string(faults.size()) + " fault(s): " + faults[0];
    return faults.size() > 1 ? text + "; ..." : text;
}

/// An asset root that is the shipped one but for data/, which is the variant's tables: links only.
bool LinkAssets(const fs::path& shipped, const fs::path& tables, const fs::path& root, std::string& error) {
    std::error_code ec;
    // Links from an earlier run would make create_symlink fail. remove_all deletes symlinks
    // without following them, so the tables and assets they point to stay.
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped, ec)) {
        const fs::path name = entry.path().filename();
        fs::create_symlink(name == "data" ? tables : entry.path(), root / name, ec);
        if (ec) {
            error = "cannot link " + (root / name).string() + ": " + ec.message();
            return false;
        }
    }
    // Reached with an error only if the shipped folder could not be opened: the loop then runs
    // zero times and leaves ec as the iterator set it.
    if (ec) {
        error = "cannot list the assets " + shipped.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

std::optional<BatchPlan> BatchPlan::Make(const SimCommandLine& cl, std::string& error) {
    BatchPlan plan;
    std::error_code ec;
    fs::create_directories(cl.out, ec);
    plan.out = fs::absolute(cl.out, ec).lexically_normal().string();
    // The call to absolute resets ec, so a failed create_directories shows up here through
    // is_directory.
    if (ec || !fs::is_directory(plan.out)) {
        error = "cannot make the folder " + cl.out;
        return std::nullopt;
    }
    plan.velmoor = cl.velmoor.empty() ? BuiltVelmoor() : fs::absolute(cl.velmoor, ec).string();
    if (access(plan.velmoor.c_str(), X_OK) != 0) {
        error = "cannot run the game " + plan.velmoor + " (--velmoor names it)";
        return std::nullopt;
    }
    plan.seconds = cl.seconds;
    // Without a given limit a session gets its playing time plus 300 seconds: 600 becomes 900.
    plan.timeout = cl.sessionTimeout > 0.0 ? cl.sessionTimeout : 300.0 + cl.seconds;
    // By default a block holds as many sessions as fit into 3600 played seconds, but at least one:
    // 600 seconds give 6, while 7200 give 0, raised to 1.
    plan.block = cl.block > 0 ? cl.block : std::max(1, static_cast<int>(std::floor(3600.0 / cl.seconds)));

    const fs::path shipped = fs::absolute(engine::Resources::DefaultRoot(), ec);
    const std::vector<std::string> folders =
        cl.tables.empty() ? std::vector<std::string>{(shipped / "data").string()} : cl.tables;
    std::map<std::string, int> names;
    for (const std::string& folder : folders) {
        Variant variant;
        const fs::path tables = fs::absolute(folder, ec).lexically_normal();
        variant.tables = tables.string();
        // A path ending in a slash has an empty filename, so "/x/data/" takes its name from the
        // parent path, "data". The root directory yields no name and becomes "tables".
        std::string name =
            tables.filename().empty() ? tables.parent_path().filename().string() : tables.filename().string();
        name = name.empty() ? "tables" : name;
        // A repeated folder name gets a number, so a second "data" becomes "data-2"; the name is
        // part of the asset and session paths.
        const int uses = ++names[name];
        variant.name = uses == 1 ? name : name + "-" + std::to_string(uses);
        // A bad table folder does not stop the plan: its variant keeps the fault text, and its
        // sessions are still listed.
        variant.fault = fs::is_directory(tables) ? TableFaults(variant.tables)
                                                 : "the tables folder " + variant.tables + " does not exist";
        const bool isShipped = fs::equivalent(tables, shipped / "data", ec);
        // Assets stay empty for the shipped tables, which need no linked root, and for a variant
        // with a fault.
        if (variant.fault.empty() && !isShipped) {
            const fs::path root = fs::path(plan.out) / "variants" / variant.name / "assets";
            if (!LinkAssets(shipped, tables, root, error)) {
                return std::nullopt;
            }
            variant.assets = root.string();
        }
        plan.variants.push_back(variant);
    }
    // Seed by seed, every variant of a seed together: a batch stopped early still compares the variants
    // over the seeds it played.
    for (uint64_t seed : cl.seeds) {
        // Seeds 1 and 2 with two variants give (0, 1), (1, 1), (0, 2), (1, 2), variant index
        // first.
        for (size_t v = 0; v < plan.variants.size(); ++v) {
            plan.sessions.push_back(Session{v, seed});
        }
    }
    // Sessions of an earlier batch in the same folder must not be gathered with this one's.
    fs::remove_all(fs::path(plan.out) / "sessions", ec);
    fs::remove_all(fs::path(plan.out) / "slurm", ec);
    // Saved last, so a failure in the steps above leaves an earlier plan.json as it was.
    return plan.Save(error) ? std::optional<BatchPlan>(plan) : std::nullopt;
}

std::optional<BatchPlan> BatchPlan::Load(const std::string& out, std::string& error) {
    const std::string path = out + "/plan.json";
    std::ifstream file(path);
    // With exceptions off, a missing file or broken JSON gives a discarded value, caught below;
    // missing keys and wrong types throw later and reach the catch.
    const nlohmann::json j = nlohmann::json::parse(file, nullptr, false);
    if (!file || j.is_discarded() || !j.is_object()) {
        error = "cannot read the batch plan " + path;
        return std::nullopt;
    }
    try {
        BatchPlan plan;
        plan.out = j.at("out").get<std::string>();
        plan.velmoor = j.at("velmoor").get<std::string>();
        plan.seconds = j.at("seconds").get<double>();
        plan.timeout = j.at("timeout").get<double>();
        plan.block = std::max(1, j.at("block").get<int>());
        for (const nlohmann::json& v : j.at("variants")) {
            plan.variants.push_back(
                Variant{v.at("name").get<std::string>(), v.at("tables").get<std::string>(),
                        v.at("assets").get<std::string>(), v.at("fault").get<std::string>()});
        }
        for (const nlohmann::json& s : j.at("sessions")) {
            const size_t variant = s.at(0).get<size_t>();
            // SessionDir indexes the variants without a check, so a bad index has to be refused
            // here, after the variants are read.
            if (variant >= plan.variants.size()) {
                error = "the batch plan " + path + " names a variant it does not have";
                return std::nullopt;
            }
            plan.sessions.push_back(Session{variant, s.at(1).get<uint64_t>()});
        }
        return plan;
    } catch (const nlohmann::json::exception& e) {
        error = "the batch plan " + path + " is not one this program wrote (" + e.what() + ")";
        return std::nullopt;
    }
}

bool BatchPlan::Save(std::string& error) const {
    nlohmann::json j;
    j["out"] = out;
    j["velmoor"] = velmoor;
    j["seconds"] = seconds;
    j["timeout"] = timeout;
    j["block"] = block;
    j["variants"] = nlohmann::json::array();
    for (const Variant& v : variants) {
        j["variants"].push_back(
            {{"name", v.name}, {"tables", v.tables}, {"assets", v.assets}, {"fault", v.fault}});
    }
    j["sessions"] = nlohmann::json::array();
    for (const Session& s : sessions) {
        // Two numbers make an array, not an object; Load reads them back by position.
        j["sessions"].push_back({s.variant, s.seed});
    }
    const std::string path = out + "/plan.json";
    std::ofstream file(path, std::ios::trunc);
    file << j.dump(1) << "\n";
    // Closing flushes the buffer, so the test below also catches a write that fails only at that
    // point, such as on a full disk.
    file.close();
    if (!file) {
        error = "cannot write the batch plan " + path;
        return false;
    }
    return true;
}

std::string BatchPlan::SessionDir(const Session& session) const {
    return out + "/sessions/" + variants[session.variant].name + "/seed-" + std::to_string(session.seed);
}

// Rounds up so that a partly filled last block counts: 10 sessions in blocks of 4 give (10 + 3) /
// 4 = 3 tasks. The block must be at least 1, which Make and Load both see to.
int BatchPlan::TaskCount() const {
    return static_cast<int>((sessions.size() + static_cast<size_t>(block) - 1) / static_cast<size_t>(block));
}

} // namespace sim
