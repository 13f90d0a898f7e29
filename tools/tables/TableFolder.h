#pragma once

#include "game/state/DownData.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

/// The game's four configuration tables read from one folder (DIR/config.txt, slot.txt, wheel.txt,
/// zodiac.txt) and parsed as the game parses them. The game's singletons may be pointed at these tables,
/// so the folder must outlive their use.
class TableFolder {
public:
    /// The table names, in the order they are read and checked.
    static constexpr std::array<std::string_view, 4> kNames = {"config", "slot", "wheel", "zodiac"};

    TableFolder() = default;
    TableFolder(const TableFolder&) = delete;
    TableFolder& operator=(const TableFolder&) = delete;

    /// Reads and parses the four tables of `dir`; returns one message per file that cannot be read (that
    /// table is left empty).
    std::vector<std::string> Load(const std::string& dir);

    /// The table of that name (one of kNames).
    DownData& Table(std::string_view name);
    const DownData& Table(std::string_view name) const;

    /// Whether the table's file could be read by the last Load.
    bool WasRead(std::string_view name) const;

    /// The file name a table is read from ("config.txt").
    static std::string FileName(std::string_view name);

private:
    std::array<DownData, kNames.size()> mTables;
    std::array<bool, kNames.size()> mRead{};
};

} // namespace tables
