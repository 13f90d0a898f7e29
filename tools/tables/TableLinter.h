#pragma once

#include "game/state/TableSchema.h"
#include "tools/tables/TableFolder.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tables {

/// Checks the four configuration tables against their TableSchema, the description the game reads them
/// by: every column it reads is present, every cell is of its column's type and within its bounds, the
/// counts name rows and columns that exist, bound lists rise, weight groups can be drawn from, named groups
/// exist and totals fit. Each fault is one line naming the table file, the row and the column.
class TableLinter {
public:
    /// Every fault of the four tables, in table order; empty when they are clean. Tables whose file could
    /// not be read are skipped (TableFolder::Load reports them).
    std::vector<std::string> Lint(const TableFolder& tables);

private:
    using Column = TableSchema::Column;

    /// Checks every column of the schema, then the rules that join two columns.
    void LintTable(const DownData& table, const TableSchema& schema);
    /// Checks the cells of one schema entry and the rules of the whole column.
    void LintColumn(const DownData& table, const TableSchema& schema, const Column& column);

    /// The table to check, or nullptr when its file was not read or it has no rows (recorded as a fault).
    const DownData* Checkable(const TableFolder& tables, std::string_view name);
    /// Records a fault; row or column may be absent for faults of a whole column or table.
    void Fault(const DownData& table, std::optional<int> row, const std::string& column,
               const std::string& message);
    /// False (and one fault per column) when the header does not name the column.
    bool RequireColumn(const DownData& table, const std::string& column);
    /// The cell of row `row` when it is not empty, or nothing after recording a fault.
    std::optional<std::string> Text(const DownData& table, int row, const std::string& column);
    /// The cell when it is present and of the entry's type and bounds, or nothing after recording a fault.
    std::optional<std::string> Checked(const DownData& table, int row, const std::string& name,
                                       const Column& column);
    /// The entries a Count column gives (checked once per table): at most the table's rows or columns,
    /// each entry needs one; 0 after recording a fault when it is not.
    int CountOf(const DownData& table, const TableSchema& schema, const std::string& countColumn);
    /// Faults for each bound of `bounds` (row or column names in `where`) that does not rise above the one
    /// before it.
    void RequireRising(const DownData& table, const std::vector<std::optional<int>>& bounds,
                       const std::vector<std::pair<int, std::string>>& where);
    /// Checks a weight column once: its rows hold weights of the entry's type with a positive sum that
    /// fits an int.
    void WeightGroup(const DownData& table, const std::string& name, const Column& weights);
    /// Checks a cell that names a weight group.
    void GroupName(const DownData& table, const TableSchema& schema, int row, const std::string& name,
                   const Column& column, const std::string& group);

    std::vector<std::string> mFaults;
    /// "table/column" of the columns already reported missing, and of the groups already checked.
    std::set<std::string> mReportedColumns;
    std::set<std::string> mCheckedGroups;
    /// Of the table being checked: the counts read, the sums of complete integer columns, and the last
    /// bound of each rising column (its value when readable, row and column).
    std::map<std::string, int> mCounts;
    std::map<std::string, int64_t> mTotals;
    struct LastBound {
        std::optional<int> value;
        int row = 0;
        std::string column;
    };
    std::map<std::string, LastBound> mLastBounds;
};

} // namespace tables
