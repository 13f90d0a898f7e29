// velmoor-tables: checks the game's configuration tables and shows what the game draws from them.
//
//     velmoor-tables lint assets/data
//     velmoor-tables slots assets/data --spins 10000 --dollars 12000 --used 20 --seed 7
//
// See --help for the commands and options.

#include "tools/tables/TableFolder.h"
#include "tools/tables/TableLinter.h"
#include "tools/tables/TableSimulator.h"
#include "tools/tables/TablesCommandLine.h"

#include "engine/base/Log.h"

#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kDone = 0;
constexpr int kFaults = 1;
constexpr int kUsage = 2;

int Run(const tables::TablesCommandLine& cl) {
    tables::TableFolder folder;
    const std::vector<std::string> unreadable = folder.Load(cl.dir);
    if (cl.command == tables::TablesCommand::Lint) {
        std::vector<std::string> faults = unreadable;
        for (const std::string& fault : tables::TableLinter().Lint(folder)) {
            faults.push_back(fault);
        }
        for (const std::string& fault : faults) {
            std::cout << fault << "\n";
        }
        std::cout << (faults.empty()
                          ? "clean: " + std::to_string(tables::TableFolder::kNames.size()) + " tables"
                          : std::to_string(faults.size()) + " faults")
                  << "\n";
        return faults.empty() ? kDone : kFaults;
    }
    if (!unreadable.empty()) {
        for (const std::string& message : unreadable) {
            std::cerr << "velmoor-tables: " << message << "\n";
        }
        return kFaults;
    }

    tables::TableSimulator simulator(folder);
    std::vector<std::string> lines;
    switch (cl.command) {
    case tables::TablesCommand::Slots:
        lines = simulator.Slots(cl.count, cl.dollars, cl.used, cl.seed);
        break;
    case tables::TablesCommand::Wheel:
        lines = simulator.Wheel(cl.count, cl.dollars, cl.dropped, cl.seed);
        break;
    case tables::TablesCommand::Zodiac:
        lines = simulator.Zodiac(cl.count, cl.points, cl.seed);
        break;
    case tables::TablesCommand::Lint:
        break;
    }
    for (const std::string& line : lines) {
        std::cout << line << "\n";
    }
    return kDone;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<tables::TablesCommandLine> cl =
        tables::TablesCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::cerr << "velmoor-tables: " << error << "\nrun velmoor-tables --help for usage\n";
        return kUsage;
    }
    if (cl->help) {
        std::cout << tables::TablesCommandLine::Usage();
        return kDone;
    }

    // The game logs a line for every draw; only its warnings and errors about the tables matter here,
    // and a cell read at every spin would repeat the same warning thousands of times.
    engine::Log::SetStderr(false);
    std::set<std::string> reported;
    const int listener = engine::Log::AddListener([&reported](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info && reported.emplace(text).second) {
            std::cerr << (level == engine::LogLevel::Error ? "error: " : "warning: ") << text << "\n";
        }
    });
    const int status = Run(*cl);
    engine::Log::RemoveListener(listener);
    return status;
}
