#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DownData;

/// What the game reads from one configuration table ("config", "slot", "wheel", "zodiac"): each column,
/// the rows it is read from, what its cells hold, the value used for a cell that is unusable, and the
/// rules a whole column must keep. The game's loaders read their cells through it, and `velmoor-tables
/// lint` checks a table against it, so both judge a cell the same way.
///
/// Adding a column is one entry in its table's list in TableSchema.cpp (ConfigColumns, SlotColumns, ...:
/// name, rows, type, fallback, bounds; the lint checks it from then on) plus the column in the shipped
/// table under assets/data and its line in that folder's README; the code that uses the value reads it
/// with ReadInt, ReadCount or Find. A column that holds a list of entries takes its rows from a Count
/// column (rowsCountedBy); numbered columns name0, name1, ... take their number from one (numberedBy).
class TableSchema {
public:
    /// What the cells of a column hold.
    enum class CellType {
        /// A decimal integer within minimum ... maximum.
        Integer,
        /// Row 0: how many entries a list of the table holds; each needs a row or a column (counts).
        Count,
        /// A weight of a weight group (an Integer of at least 0); the group's weights must add up to more
        /// than 0 and fit an int.
        Weight,
        /// Any text that is not empty.
        Text,
        /// A slot hand: three symbol codes 1 to 12 separated by "/".
        Hand,
        /// An http or https address.
        WebAddress,
        /// Items of kPlatformSources separated by "/".
        PlatformSources,
        /// The name of a weight group of the same table (see groupStem and groupRows).
        GroupName,
    };
    /// What a Count column counts.
    enum class Counted { Rows, Columns };

    /// One column, or one row range of a set of numbered columns.
    struct Column {
        /// The column's name, or the stem of the numbered columns name0, name1, ...
        std::string name{};
        CellType type = CellType::Integer;
        /// The rows firstRow ... firstRow + rowCount - 1, unless rowsCountedBy names a Count column; then
        /// rows 0 ... count - 1.
        int firstRow = 0;
        int rowCount = 1;
        std::string rowsCountedBy{};
        /// The Count column that says how many numbered columns there are; empty for a single column.
        std::string numberedBy{};
        /// What the game uses for a cell that is missing, is not of the type or is out of bounds.
        int fallback = 0;
        /// Bounds of an Integer, Count or Weight cell.
        int minimum = INT_MIN;
        int maximum = INT_MAX;
        /// What a value within the bounds stands for, named when one lies above them.
        std::string meaning{};
        /// A bound list: each cell must rise above the one before it (along the rows, or for numbered
        /// columns along the numbers within each row), since the game takes the first bound at or above a
        /// value.
        bool rising = false;
        /// A Count column's entries are rows or columns.
        Counted counts = Counted::Rows;
        /// A GroupName names a weight column of groupRows rows, or with groupStem one of the numbered columns
        /// groupStem0 ... of this table.
        int groupRows = 0;
        std::string groupStem{};
        /// When not 0, the column's cells must add up to at most this; the fault names the cells by
        /// cellsName and the sum by totalName.
        int64_t totalAtMost = 0;
        std::string cellsName{};
        std::string totalName{};
        /// A rising column whose last bound must cover the sum of that column's cells, the most a player
        /// can collect.
        std::string coversTotalOf{};
    };

    /// Rows of a slot weight group: one weight per hand code 0 ... 12.
    static constexpr int kSlotWeightRows = 13;
    /// Rows of the zodiac table's sign columns and weight groups: one per sign.
    static constexpr int kZodiacSigns = 12;

    /// The platform sources a "platformSource" cell may name.
    static const std::vector<std::string>& PlatformSources();

    /// The schemas of the four tables.
    static const TableSchema& Config();
    static const TableSchema& Slot();
    static const TableSchema& Wheel();
    static const TableSchema& Zodiac();
    /// The schema of the table of that name, or nullptr for a name that is none of the four.
    static const TableSchema* ForTable(std::string_view tableName);

    TableSchema(std::string tableName, std::vector<Column> columns);

    /// The table's name ("config").
    const std::string& TableName() const { return mTableName; }
    /// The columns in the order they are checked.
    const std::vector<Column>& Columns() const { return mColumns; }
    /// The entry that describes row `row` of the column `column` (a numbered column "slotCount2" is found
    /// by its stem); nullptr when the schema has none.
    const Column* Find(std::string_view column, int row = 0) const;
    /// The number of rows of a column read from fixed rows; 0 for an unknown column.
    int RowCount(std::string_view column) const;

    /// Why `cell` cannot be a cell of `column` (one reason per unknown item of a list), or nothing when it
    /// can: the rules of its type and bounds. The rules of a whole column (rising, weight sums, totals,
    /// named groups) are the lint's.
    static std::vector<std::string> CellProblems(const Column& column, std::string_view cell);
    /// The first of CellProblems, or nothing.
    static std::optional<std::string> CellProblem(const Column& column, std::string_view cell);

    /// Row `row` of an integer column as the game uses it: the cell when CellProblem finds nothing, else
    /// `fallback` after a warning naming the table, row and column. Without a table the fallback is given
    /// silently (the caller logs the missing table once).
    int ReadInt(const DownData* table, const std::string& column, int row, int fallback) const;
    /// The same with the column's own fallback.
    int ReadInt(const DownData* table, const std::string& column, int row) const;
    /// Row 0 of a Count column, held within 0 and the table's rows or columns with a warning; 0 without a
    /// table.
    int ReadCount(const DownData* table, const std::string& countColumn) const;

private:
    /// The entry of `column`, which must be in the schema (a misspelt name in code is a fault of the game).
    const Column& Require(std::string_view column, int row) const;

    std::string mTableName;
    std::vector<Column> mColumns;
};
