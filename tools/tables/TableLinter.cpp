/*
 * Walks each table's schema entry by entry and gathers fault lines. Lint picks the tables;
 * LintTable runs LintColumn over the entries and then compares results between columns. The cell
 * readers narrow from column to row to text to accepted value, recording a fault at the step that
 * fails and returning nothing, so the whole-column rules can leave such cells out. Counts, totals
 * and last bounds belong to one table at a time, while the sets of reported columns and checked
 * groups last for the whole run.
 */
#include "tools/tables/TableLinter.h"

#include <climits>
#include <cstdint>

namespace tables {
namespace {

using CellType = TableSchema::CellType;

bool HasRow(const DownData& table, int row) {
    const std::string id = std::to_string(row);
    for (size_t line = 1; line < table.Array.size(); ++line) {
        if (table.Array[line].front() == id) {
            return true;
        }
    }
    return false;
}

bool IsInteger(CellType type) {
    return type == CellType::Integer || type == CellType::Weight;
}

} // namespace

// Clearing the run-wide state first lets one linter be used again. Checkable runs before the
// schema is tested, so an empty table is reported even when it has no schema.
std::vector<std::string> TableLinter::Lint(const TableFolder& tables) {
    mFaults.clear();
    mReportedColumns.clear();
    mCheckedGroups.clear();
    for (std::string_view name : TableFolder::kNames) {
        const TableSchema* schema = TableSchema::ForTable(name);
        if (const DownData* table = Checkable(tables, name); table != nullptr && schema != nullptr) {
            LintTable(*table, *schema);
        }
    }
    return mFaults;
}

// The per-table maps are keyed by column name alone, so without clearing them a column of the same
// name in the next table would reuse an old count or total. The second pass waits until all
// columns are linted, so a bound column may come before the column whose total it covers.
void TableLinter::LintTable(const DownData& table, const TableSchema& schema) {
    mCounts.clear();
    mTotals.clear();
    mLastBounds.clear();
    for (const Column& column : schema.Columns()) {
        LintColumn(table, schema, column);
    }
    for (const Column& column : schema.Columns()) {
        if (column.coversTotalOf.empty()) {
            continue;
        }
        const auto total = mTotals.find(column.coversTotalOf);
        const auto last = mLastBounds.find(column.name);
        const TableSchema::Column* totalled = schema.Find(column.coversTotalOf);
        // Skips the comparison when either side is unknown: an incomplete column leaves no total
        // and an unreadable last bound has no value. With a total of 100, a last bound of 100
        // passes and 90 is a fault.
        if (total == mTotals.end() || last == mLastBounds.end() || !last->second.value ||
            totalled == nullptr || *last->second.value >= total->second) {
            continue;
        }
        Fault(table, last->second.row, last->second.column,
              "the last bound " + std::to_string(*last->second.value) + " is below the most " +
                  totalled->totalName + " a player can collect (" + std::to_string(total->second) + ")");
    }
}

void TableLinter::LintColumn(const DownData& table, const TableSchema& schema, const Column& column) {
    if (column.type == CellType::Count) {
        CountOf(table, schema, column.name);
        return;
    }
    std::vector<std::string> names;
    if (column.numberedBy.empty()) {
        names.push_back(column.name);
    } else {
        // With a count of 3, a column named "x" stands for x0, x1 and x2. A count that failed its
        // check comes back as 0, so no names are made and no further cell faults follow from it.
        const int count = CountOf(table, schema, column.numberedBy);
        for (int i = 0; i < count; ++i) {
            names.push_back(column.name + std::to_string(i));
        }
    }
    // Weights are summed for each column separately, so they bypass the total over all numbered
    // columns below.
    if (column.type == CellType::Weight) {
        for (const std::string& name : names) {
            WeightGroup(table, name, column);
        }
        return;
    }
    std::vector<int> rows;
    // Counted rows start at 0 whatever firstRow says: a count of 4 gives rows 0 to 3.
    const int firstRow = column.rowsCountedBy.empty() ? column.firstRow : 0;
    const int rowCount =
        column.rowsCountedBy.empty() ? column.rowCount : CountOf(table, schema, column.rowsCountedBy);
    for (int row = firstRow; row < firstRow + rowCount; ++row) {
        rows.push_back(row);
    }

    // values[c][r]: the integer of column names[c], row rows[r], when it is readable.
    std::vector<std::vector<std::optional<int>>> values(names.size());
    bool complete = true;
    int64_t total = 0;
    for (size_t c = 0; c < names.size(); ++c) {
        for (int row : rows) {
            const std::optional<std::string> cell = Checked(table, row, names[c], column);
            std::optional<int> value;
            if (cell && IsInteger(column.type)) {
                value = DownData::ParseInt(*cell);
            } else if (cell && column.type == CellType::GroupName) {
                GroupName(table, schema, row, names[c], column, *cell);
            }
            // One rejected cell makes the whole entry incomplete. Its value counts as 0 in the
            // total, which is then not used.
            complete = complete && cell.has_value();
            total += value.value_or(0);
            values[c].push_back(value);
        }
    }

    if (column.rising) {
        // Numbered bound columns rise along their numbers within a row; a single column along its rows.
        const size_t lines = column.numberedBy.empty() ? 1 : rows.size();
        for (size_t line = 0; line < lines; ++line) {
            std::vector<std::optional<int>> bounds;
            std::vector<std::pair<int, std::string>> where;
            for (size_t c = 0; c < names.size(); ++c) {
                for (size_t r = 0; r < rows.size(); ++r) {
                    if (column.numberedBy.empty() || r == line) {
                        bounds.push_back(values[c][r]);
                        where.emplace_back(rows[r], names[c]);
                    }
                }
            }
            RequireRising(table, bounds, where);
            // Each pass overwrites the entry, so numbered columns keep the last bound of their
            // last row. It is stored even when unreadable, which LintTable checks for.
            if (!bounds.empty()) {
                mLastBounds[column.name] = {bounds.back(), where.back().first, where.back().second};
            }
        }
    }

    // A partial sum would be too low to compare, so a total is kept only when no cell was
    // rejected. A totalAtMost of 0 means no limit.
    if (complete && IsInteger(column.type)) {
        mTotals[column.name] = total;
        if (column.totalAtMost != 0 && total > column.totalAtMost) {
            Fault(table, std::nullopt, column.name,
                  "the " + column.cellsName + " add up to " + std::to_string(total) + ", more than the " +
                      std::to_string(column.totalAtMost) + " " + column.totalName + " the game can count");
        }
    }
}

// ---- Cell checks ------------------------------------------------------------------------------------

const DownData* TableLinter::Checkable(const TableFolder& tables, std::string_view name) {
    // A file that cannot be read is reported by the folder; its columns would only repeat that.
    if (!tables.WasRead(name)) {
        return nullptr;
    }
    const DownData& table = tables.Table(name);
    // Stopping here gives one fault instead of a missing row for each cell the schema asks for.
    if (table.DataRowCount() < 1) {
        Fault(table, std::nullopt, "", "the table has no rows");
        return nullptr;
    }
    return &table;
}

void TableLinter::Fault(const DownData& table, std::optional<int> row, const std::string& column,
                        const std::string& message) {
    // Builds, for example, the file name followed by: row 3, column "x": the cell is empty. Parts
    // that are absent are left out along with their punctuation.
    std::string line = TableFolder::FileName(table.dataName) + ": ";
    if (row) {
        line += "row " + std::to_string(*row) + (column.empty() ? ": " : ", ");
    }
    if (!column.empty()) {
        line += "column \"" + column + "\": ";
    }
    mFaults.push_back(line + message);
}

bool TableLinter::RequireColumn(const DownData& table, const std::string& column) {
    if (table.HasColumn(column)) {
        return true;
    }
    // insert().second is true only the first time, so a column read for many rows is reported
    // once. The table name is part of the key because the set spans all tables.
    if (mReportedColumns.insert(table.dataName + "/" + column).second) {
        Fault(table, std::nullopt, column, "the column is missing");
    }
    return false;
}

// The column is tested before the row, so a missing column does not also produce a fault for each
// row. The row is tested before the cell, so a missing row and an empty cell get different
// messages.
std::optional<std::string> TableLinter::Text(const DownData& table, int row, const std::string& column) {
    if (!RequireColumn(table, column)) {
        return std::nullopt;
    }
    if (!HasRow(table, row)) {
        Fault(table, row, column, "the row is missing");
        return std::nullopt;
    }
    std::string cell = table.GetDataByIdAndName(row, column);
    if (cell.empty()) {
        Fault(table, row, column, "the cell is empty");
        return std::nullopt;
    }
    return cell;
}

std::optional<std::string> TableLinter::Checked(const DownData& table, int row, const std::string& name,
                                                const Column& column) {
    std::optional<std::string> cell = Text(table, row, name);
    if (!cell) {
        return std::nullopt;
    }
    // Records all problems of the cell before rejecting it, so one cell can add several faults.
    const std::vector<std::string> problems = TableSchema::CellProblems(column, *cell);
    for (const std::string& problem : problems) {
        Fault(table, row, name, problem);
    }
    if (!problems.empty()) {
        return std::nullopt;
    }
    return cell;
}

int TableLinter::CountOf(const DownData& table, const TableSchema& schema, const std::string& countColumn) {
    if (const auto known = mCounts.find(countColumn); known != mCounts.end()) {
        return known->second;
    }
    // Enters 0 before any check, so a count that fails is remembered as 0 and its faults are not
    // repeated when other columns ask for it.
    int& count = mCounts[countColumn];
    const Column* column = schema.Find(countColumn);
    if (column == nullptr) {
        return count;
    }
    const std::optional<std::string> cell = Checked(table, 0, countColumn, *column);
    if (!cell) {
        return count;
    }
    // Dereferenced without a test: this relies on Checked rejecting any count cell that does not
    // parse as an integer.
    const int value = *DownData::ParseInt(*cell);
    const bool rows = column->counts == TableSchema::Counted::Rows;
    const int limit = rows ? table.DataRowCount() : table.ColumnCount();
    // Caps the count before callers loop over it. A count of 12 in a table of 10 rows gives one
    // fault and 0, not a fault for each row beyond the table.
    if (value > limit) {
        Fault(table, 0, countColumn,
              "count " + std::to_string(value) + " is more than the table's " + std::to_string(limit) +
                  (rows ? " rows" : " columns"));
        return count;
    }
    count = value;
    return count;
}

void TableLinter::RequireRising(const DownData& table, const std::vector<std::optional<int>>& bounds,
                                const std::vector<std::pair<int, std::string>>& where) {
    bool hasPrevious = false;
    int previous = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        // An unreadable bound breaks the chain, so the next one has nothing to be compared with:
        // 10, unreadable, 5 adds no fault here.
        if (!bounds[i]) {
            hasPrevious = false;
            continue;
        }
        if (hasPrevious && *bounds[i] <= previous) {
            // The game takes the first bound at or above a value, so a bound that does not rise is never
            // selected.
            Fault(table, where[i].first, where[i].second,
                  "bound " + std::to_string(*bounds[i]) + " does not rise above the bound before it (" +
                      std::to_string(previous) + ")");
        }
        // The comparison is with the direct neighbour, even one that was itself a fault: in 10,
        // 30, 20, 25 only 20 is reported.
        hasPrevious = true;
        previous = *bounds[i];
    }
}

void TableLinter::WeightGroup(const DownData& table, const std::string& name, const Column& weights) {
    // Several cells may name the same group, so it is marked before anything else is checked and
    // later calls return at once. The entry passed by the first caller decides which rows and
    // bounds apply.
    if (!mCheckedGroups.insert(table.dataName + "/" + name).second || !RequireColumn(table, name)) {
        return;
    }
    int64_t sum = 0;
    bool complete = true;
    for (int row = weights.firstRow; row < weights.firstRow + weights.rowCount; ++row) {
        const std::optional<std::string> cell = Checked(table, row, name, weights);
        complete = complete && cell.has_value();
        sum += cell ? *DownData::ParseInt(*cell) : 0;
    }
    // Rejected cells were added as 0, so the sum could look like 0 when it is not.
    if (!complete) {
        return;
    }
    if (sum == 0) {
        Fault(table, std::nullopt, name, "every weight is 0, so nothing can be drawn");
    } else if (sum > INT_MAX) {
        Fault(table, std::nullopt, name,
              "the weights add up to " + std::to_string(sum) + ", beyond " + std::to_string(INT_MAX));
    }
}

void TableLinter::GroupName(const DownData& table, const TableSchema& schema, int row,
                            const std::string& name, const Column& column, const std::string& group) {
    // Without a stem the cell text is itself the column name, so a weight entry is made up for it,
    // with groupRows rows and a minimum of 0.
    if (column.groupStem.empty()) {
        // The group is any column of the table; it is checked where it is first named.
        WeightGroup(
            table, group,
            Column{.name = group, .type = CellType::Weight, .rowCount = column.groupRows, .minimum = 0});
        return;
    }
    // With a stem, the group must be the stem plus a number below the count: stem "g" and count 3
    // accept g0, g1 and g2, but not g3 or g01. If the entry is not found or the count is 0, any
    // name is a fault.
    const Column* groups = schema.Find(column.groupStem + "0");
    const int count = groups != nullptr ? CountOf(table, schema, groups->numberedBy) : 0;
    for (int g = 0; g < count; ++g) {
        if (group == column.groupStem + std::to_string(g)) {
            return;
        }
    }
    Fault(table, row, name,
          "\"" + group + "\" is not one of the " + std::to_string(count) + " groups " + column.groupStem +
              "0 ... (" + (groups != nullptr ? groups->numberedBy : std::string()) + ")");
}

} // namespace tables
