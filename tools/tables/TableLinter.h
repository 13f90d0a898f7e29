#pragma once

#include "tools/tables/TableFolder.h"

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

/// Checks the four configuration tables against what the game reads from them: every column it reads
/// is present, every cell it reads as a number is a decimal integer, the counts name rows and columns
/// that exist, bound lists rise, weight groups can be drawn from, and the cells with a fixed form (the
/// scripted hands, the platform source, the prize kinds) hold it. Each fault is one line naming the
/// table file, the row and the column.
class TableLinter {
public:
    /// Every fault of the four tables, in table order; empty when they are clean. Tables whose file could
    /// not be read are skipped (TableFolder::Load reports them).
    std::vector<std::string> Lint(const TableFolder& tables);

private:
    void LintConfig(const DownData& table);
    void LintSlot(const DownData& table);
    void LintWheel(const DownData& table);
    void LintZodiac(const DownData& table);

    /// The table to check, or nullptr when its file was not read or it has no rows (recorded as a fault).
    const DownData* Checkable(const TableFolder& tables, std::string_view name);
    /// Records a fault; row or column may be absent for faults of a whole column or table.
    void Fault(const DownData& table, std::optional<int> row, const std::string& column,
               const std::string& message);
    /// False (and one fault per column) when the header does not name the column.
    bool RequireColumn(const DownData& table, const std::string& column);
    /// The cell of row `row` as an integer of at least `minimum`, or nothing after recording a fault.
    std::optional<int> Int(const DownData& table, int row, const std::string& column,
                           int minimum = std::numeric_limits<int>::min());
    /// The cell of row `row` when it is not empty, or nothing after recording a fault.
    std::optional<std::string> Text(const DownData& table, int row, const std::string& column);
    /// What a count counts: rows of the table, or columns of its header.
    enum class Counted { Rows, Columns };
    /// Row 0 of a count column, at least `minimum` and at most the table's rows or columns (each entry
    /// needs one); 0 after recording a fault when it is not.
    int Count(const DownData& table, const std::string& column, Counted counted, int minimum = 0);
    /// Faults for each bound of `bounds` (row or column names in `where`) that does not rise above the one
    /// before it.
    void RequireRising(const DownData& table, const std::vector<std::optional<int>>& bounds,
                       const std::vector<std::pair<int, std::string>>& where);
    /// Checks a weight column: `rows` non-negative integer weights (rows 0 ...) with a positive sum.
    void WeightGroup(const DownData& table, const std::string& column, int rows);

    std::vector<std::string> mFaults;
    /// "table/column" of the columns already reported missing, and of the groups already checked.
    std::set<std::string> mReportedColumns;
    std::set<std::string> mCheckedGroups;
};

} // namespace tables
