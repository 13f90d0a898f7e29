// A downloaded table is checked against the copy shipped with the game before it replaces it, staged in a
// file and read back. The first byte picks the table, the rest is the body. Whatever the body, the table
// the loader ends with names every column of the shipped copy: a download that does not is refused.
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "game/state/DownData.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 4> kTables = {"config", "slot", "wheel", "zodiac"};
std::array<std::optional<std::string>, 4> sShipped;
// The header of each shipped copy.
std::array<std::vector<std::string>, 4> sColumns;
std::filesystem::path sStagingDir;
std::string sStaging;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    engine::Resources resources(VELMOOR_SOURCE_ASSETS);
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        sShipped[i] = resources.LoadText("data/" + std::string(kTables[i]));
        DownData shipped;
        if (sShipped[i]) {
            shipped.Parse(*sShipped[i]);
        }
        if (shipped.Array.empty()) {
            std::fprintf(stderr, "table_download: no shipped table \"%s\"\n",
                         std::string(kTables[i]).c_str());
            std::abort();
        }
        sColumns[i] = shipped.Array.front();
    }
    // A folder of its own per process: harnesses run side by side share no file, and the staging writer's
    // sweep of stale temporary files beside the staging file has only its own to look at.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmoor-fuzz-table-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("table_download: mkdtemp");
        std::abort();
    }
    sStagingDir = pattern;
    sStaging = (sStagingDir / "table.txt").string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(sStagingDir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t table = data[0] % kTables.size();
    const std::string name(kTables[table]);
    std::vector<std::uint8_t> body(data + 1, data + size);
    const DownData::Rows rows = DownData::Process(name, sStaging, "https://fuzz.invalid/" + name + ".txt", "",
                                                  std::move(body), sShipped[table]);
    const std::vector<std::string>& expected = sColumns[table];
    if (rows.empty()) {
        std::fprintf(stderr, "table_download: the loader of \"%s\" ended with no table\n", name.c_str());
        std::abort();
    }
    for (std::size_t column = 1; column < expected.size(); ++column) {
        if (std::find(rows.front().begin() + 1, rows.front().end(), expected[column]) == rows.front().end()) {
            std::fprintf(stderr, "table_download: the table \"%s\" in use lacks the column \"%s\"\n",
                         name.c_str(), expected[column].c_str());
            std::abort();
        }
    }
    return 0;
}
