// The four configuration tables are downloaded; their text goes through the loader's reader and every
// column is read the way the game reads it. The first byte picks the table whose schema reads it.
#include "engine/base/Log.h"
#include "game/state/DownData.h"
#include "game/state/TableSchema.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr std::array<std::string_view, 4> kTables = {"config", "slot", "wheel", "zodiac"};
    const TableSchema* schema = TableSchema::ForTable(kTables[data[0] % kTables.size()]);
    DownData table;
    table.Parse({reinterpret_cast<const char*>(data) + 1, size - 1});
    for (const auto& column : schema->Columns()) {
        if (!column.numberedBy.empty()) {
            continue;
        }
        if (column.type == TableSchema::CellType::Count) {
            schema->ReadCount(&table, column.name);
        }
        for (int row = column.firstRow; row < column.firstRow + column.rowCount; ++row) {
            const bool integer = column.type == TableSchema::CellType::Integer ||
                                 column.type == TableSchema::CellType::Weight ||
                                 column.type == TableSchema::CellType::Count;
            if (integer) {
                schema->ReadInt(&table, column.name, row);
            } else {
                TableSchema::CellProblems(column, table.GetDataByIdAndName(row, column.name));
            }
        }
    }
    return 0;
}
