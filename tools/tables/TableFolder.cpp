/*
 * Loads a fixed set of named text tables from one folder and serves them by name. Load fills each
 * table and its read flag at the same index, which IndexOf later finds for the lookups.
 */
#include "tools/tables/TableFolder.h"

#include "engine/core/Resources.h"

#include <cassert>
#include <optional>

namespace tables {
namespace {

size_t IndexOf(std::string_view name) {
    for (size_t i = 0; i < TableFolder::kNames.size(); ++i) {
        if (TableFolder::kNames[i] == name) {
            return i;
        }
    }
    // Where NDEBUG removes the assert, an unknown name falls through to the first table.
    assert(false && "not one of the four table names");
    return 0;
}

} // namespace

std::vector<std::string> TableFolder::Load(const std::string& dir) {
    std::vector<std::string> unreadable;
    for (size_t i = 0; i < kNames.size(); ++i) {
        DownData& table = mTables[i];
        // Set before the read, so a table carries its name even when its file is unreadable.
        table.dataName = std::string(kNames[i]);
        const std::string path = dir + "/" + FileName(kNames[i]);
        const std::optional<std::string> text = engine::Resources::ReadFile(path);
        mRead[i] = text.has_value();
        if (!text) {
            table.Parse("");
            // One unreadable file doesn't stop the loop; an empty result means every file was
            // read.
            unreadable.push_back(FileName(kNames[i]) + ": cannot be read (" + path + ")");
            continue;
        }
        table.Parse(*text);
    }
    return unreadable;
}

DownData& TableFolder::Table(std::string_view name) {
    return mTables[IndexOf(name)];
}

const DownData& TableFolder::Table(std::string_view name) const {
    return mTables[IndexOf(name)];
}

bool TableFolder::WasRead(std::string_view name) const {
    return mRead[IndexOf(name)];
}

std::string TableFolder::FileName(std::string_view name) {
    return std::string(name) + ".txt";
}

} // namespace tables
