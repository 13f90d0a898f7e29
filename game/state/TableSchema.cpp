/*
 * Describes the cells of the four configuration tables as data and reads integers and counts
 * through that description. Each table has one shared TableSchema, built on first use from its
 * column list. A lookup goes through Find, which matches a column name and a row to an entry;
 * CellProblems judges the cell's text by that entry, and ReadInt logs the first problem and
 * returns a fallback instead. Entries are tried in list order, so two entries with the same name
 * must cover different rows. A new column that is read through ReadInt or ReadCount needs an entry
 * here first, or Require reports it.
 */
#include "game/state/TableSchema.h"

#include "engine/base/Log.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameSaveData.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

using CellType = TableSchema::CellType;
using Counted = TableSchema::Counted;

// A bound that cannot be read must never be selected: no balance, count or points total is negative.
constexpr int kUnreadableBound = -1;
constexpr int kSlotWeightRows = TableSchema::kSlotWeightRows;
constexpr int kSigns = TableSchema::kZodiacSigns;
constexpr int kHandCodes = 3;
constexpr int kHighestSymbolCode = 12;

// Counts and weights share the parsing and range checks of plain integers; a new numeric cell type
// must be added here to get them.
bool IsInteger(CellType type) {
    return type == CellType::Integer || type == CellType::Count || type == CellType::Weight;
}

// When another cell gives the number of rows, that number is not known here, so every row from 0
// up is accepted. Otherwise the range is half open: firstRow 0 with rowCount 3 covers rows 0 to 2.
bool CoversRow(const TableSchema::Column& column, int row) {
    if (!column.rowsCountedBy.empty()) {
        return row >= 0;
    }
    return row >= column.firstRow && row < column.firstRow + column.rowCount;
}

// A numbered column matches its stem followed by digits only. "slotWeight12" belongs to
// "slotWeight", but "slotWeight" alone does not, and neither does "slotWeightCount", which has an
// entry of its own. This is what lets one stem be the start of another column's name.
bool NamesColumn(const TableSchema::Column& column, std::string_view name) {
    if (column.numberedBy.empty()) {
        return name == column.name;
    }
    if (!name.starts_with(column.name) || name.size() == column.name.size()) {
        return false;
    }
    const std::string_view number = name.substr(column.name.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Columns that share a rowsCountedBy form one list read row by row: dollarCount holds the bound,
// and slotDollarNoReward and wheelDollarNoReward the percentages for the same row. Bounds fall
// back to kUnreadableBound so that a bad cell drops out of the selection; the values beside them
// do not need that.
std::vector<TableSchema::Column> ConfigColumns() {
    return {
        {.name = "initialBall", .fallback = GameConstData::InitBall, .minimum = 0},
        {.name = "dollarCountId", .type = CellType::Count, .minimum = 0},
        {.name = "dollarCount",
         .rowsCountedBy = "dollarCountId",
         .fallback = kUnreadableBound,
         .minimum = 0,
         .rising = true},
        {.name = "slotDollarNoReward", .rowsCountedBy = "dollarCountId"},
        {.name = "wheelDollarNoReward", .rowsCountedBy = "dollarCountId"},
        // The dollar prizes of slot symbols 1 and 2, and of the wheel's lamp levels 0 ... 4 and party time.
        {.name = "slotReward", .rowCount = 2, .minimum = 0},
        {.name = "wheelReward", .rowCount = 6, .minimum = 0},
        {.name = "startDollar", .minimum = 0},
        {.name = "dollarValueCount", .type = CellType::Count, .minimum = 0},
        {.name = "startDropBall",
         .rowsCountedBy = "dollarValueCount",
         .fallback = kUnreadableBound,
         .minimum = 0},
        {.name = "dollarValue", .rowsCountedBy = "dollarValueCount", .minimum = 0},
        {.name = "insertAdCount", .type = CellType::Count, .minimum = 0},
        {.name = "closeCount",
         .rowsCountedBy = "insertAdCount",
         .fallback = kUnreadableBound,
         .minimum = 0,
         .rising = true},
        {.name = "insertAdRate", .rowsCountedBy = "insertAdCount"},
        {.name = "slotCount", .type = CellType::Count, .minimum = 0},
        {.name = "slotResult", .type = CellType::Hand, .rowsCountedBy = "slotCount"},
        {.name = "fingerShow", .minimum = 0},
        {.name = "fingerTime", .minimum = 0},
        {.name = "platformUrl", .type = CellType::WebAddress},
        {.name = "platformSource", .type = CellType::PlatformSources},
        // One row per redemption kind: lottery, dollars, GC.
        {.name = "redeemType", .rowCount = 3},
        {.name = "redeemCount", .rowCount = 3, .minimum = 0},
        {.name = "redeemCash", .rowCount = 3, .minimum = 0},
    };
}

// The numbered columns appear twice because their two rows differ in meaning: row 0 is a bound or
// a run length, row 1 the percentage or group name that goes with it. Find tells them apart by
// row. slotWeightCount must be at least 1, since a spin without a weight group loses, while the
// no-reward and lucky counts may be 0.
std::vector<TableSchema::Column> SlotColumns() {
    return {
        {.name = "slotNoRewardCount", .type = CellType::Count, .minimum = 0, .counts = Counted::Columns},
        {.name = "slotCount",
         .numberedBy = "slotNoRewardCount",
         .fallback = kUnreadableBound,
         .minimum = 0,
         .rising = true},
        {.name = "slotCount", .firstRow = 1, .numberedBy = "slotNoRewardCount"},
        {.name = "slotWeightCount", .type = CellType::Count, .minimum = 1, .counts = Counted::Columns},
        {.name = "slotWeight",
         .numberedBy = "slotWeightCount",
         .fallback = kUnreadableBound,
         .minimum = 0,
         .rising = true},
        {.name = "slotWeight",
         .type = CellType::GroupName,
         .firstRow = 1,
         .numberedBy = "slotWeightCount",
         .groupRows = kSlotWeightRows},
        {.name = "luckyBall", .fallback = kUnreadableBound},
        {.name = "luckyCount", .type = CellType::Count, .minimum = 0, .counts = Counted::Columns},
        {.name = "lucky", .numberedBy = "luckyCount", .fallback = kUnreadableBound, .minimum = 0},
        {.name = "lucky",
         .type = CellType::GroupName,
         .firstRow = 1,
         .numberedBy = "luckyCount",
         .groupRows = kSlotWeightRows},
    };
}

// dollarScale and greenRate are grids: their rows are counted by dollarRegionCount and their
// numbered columns by regionCount. The two counts therefore measure different directions, and only
// regionCount is marked as counting columns.
std::vector<TableSchema::Column> WheelColumns() {
    return {
        {.name = "dollarRegionCount", .type = CellType::Count, .minimum = 1},
        {.name = "dropBallCount",
         .rowsCountedBy = "dollarRegionCount",
         .fallback = kUnreadableBound,
         .minimum = 0,
         .rising = true},
        {.name = "regionCount", .type = CellType::Count, .minimum = 1, .counts = Counted::Columns},
        {.name = "dollarScale",
         .rowsCountedBy = "dollarRegionCount",
         .numberedBy = "regionCount",
         .fallback = kUnreadableBound,
         .minimum = 0,
         .rising = true},
        {.name = "greenRate", .rowsCountedBy = "dollarRegionCount", .numberedBy = "regionCount"},
    };
}

// zodiacWeight follows the pattern of the slot table, with the points bound in row 0 and the name
// of a zodiacGroup column in row 1. The per-sign columns have one row for each of kSigns. An
// unreadable star count falls back to 1, the lowest value its own minimum allows.
std::vector<TableSchema::Column> ZodiacColumns() {
    return {
        {.name = "zodiacGroupCount", .type = CellType::Count, .minimum = 1, .counts = Counted::Columns},
        {.name = "zodiacGroup",
         .type = CellType::Weight,
         .rowCount = kSigns,
         .numberedBy = "zodiacGroupCount",
         .minimum = 0},
        {.name = "zodiacWeightCount", .type = CellType::Count, .minimum = 1, .counts = Counted::Columns},
        // The weight group is chosen by the points collected, which reach the sum of the star counts.
        {.name = "zodiacWeight",
         .numberedBy = "zodiacWeightCount",
         .fallback = kUnreadableBound,
         .minimum = 0,
         .rising = true,
         .coversTotalOf = "zodiacStarCount"},
        {.name = "zodiacWeight",
         .type = CellType::GroupName,
         .firstRow = 1,
         .numberedBy = "zodiacWeightCount",
         .groupStem = "zodiacGroup"},
        // The game holds the points total at its cap, so signs beyond it could never all be completed.
        {.name = "zodiacStarCount",
         .rowCount = kSigns,
         .fallback = 1,
         .minimum = 1,
         .totalAtMost = GameSaveData::kMaxZodiacPoints,
         .cellsName = "star counts",
         .totalName = "points"},
        {.name = "zodiacRewardCount", .rowCount = kSigns, .minimum = 0},
        {.name = "zodiacRewardType",
         .rowCount = kSigns,
         .minimum = 0,
         .maximum = 2,
         .meaning = "a prize kind (0 lottery, 1 dollars, 2 GC)"},
    };
}

} // namespace

// The message in CellProblems spells these names out again, so a change to the list has to be made
// there too. Items are compared exactly, including upper and lower case.
const std::vector<std::string>& TableSchema::PlatformSources() {
    static const std::vector<std::string> sSources = {"all", "none", "organic", "non_organic", "User_invite"};
    return sSources;
}

// The function-local static is built once, on the first call, and lives until the program ends, so
// callers may keep the reference.
const TableSchema& TableSchema::Config() {
    static const TableSchema sSchema("config", ConfigColumns());
    return sSchema;
}

const TableSchema& TableSchema::Slot() {
    static const TableSchema sSchema("slot", SlotColumns());
    return sSchema;
}

const TableSchema& TableSchema::Wheel() {
    static const TableSchema sSchema("wheel", WheelColumns());
    return sSchema;
}

const TableSchema& TableSchema::Zodiac() {
    static const TableSchema sSchema("zodiac", ZodiacColumns());
    return sSchema;
}

// Compares the name exactly and returns null for a table without a schema. The first call builds
// all four schemas, because the list takes the address of each one.
const TableSchema* TableSchema::ForTable(std::string_view tableName) {
    for (const TableSchema* schema : {&Config(), &Slot(), &Wheel(), &Zodiac()}) {
        if (schema->TableName() == tableName) {
            return schema;
        }
    }
    return nullptr;
}

TableSchema::TableSchema(std::string tableName, std::vector<Column> columns)
    : mTableName(std::move(tableName)), mColumns(std::move(columns)) {}

// Returns the first entry that fits both name and row. The pointer refers into mColumns and is
// valid as long as the schema is.
const TableSchema::Column* TableSchema::Find(std::string_view column, int row) const {
    for (const Column& entry : mColumns) {
        if (NamesColumn(entry, column) && CoversRow(entry, row)) {
            return &entry;
        }
    }
    return nullptr;
}

// A result of 0 means there is no fixed number of rows: either the column is unknown or another
// cell counts its rows.
int TableSchema::RowCount(std::string_view column) const {
    const Column* entry = Find(column);
    return entry != nullptr && entry->rowsCountedBy.empty() ? entry->rowCount : 0;
}

// Returns an empty list for an acceptable cell. Integer types stop at their first problem, while a
// list of platform sources reports each unknown item. Only the cell's own text is judged; rules
// that span cells, such as rising bounds or a total, are not checked here.
std::vector<std::string> TableSchema::CellProblems(const Column& column, std::string_view cell) {
    const std::string quoted = "\"" + std::string(cell) + "\"";
    if (IsInteger(column.type)) {
        const std::optional<int> value = DownData::ParseInt(cell);
        if (!value) {
            return {quoted + " is not an integer"};
        }
        if (*value < column.minimum) {
            return {std::to_string(*value) + " is below " + std::to_string(column.minimum)};
        }
        if (*value > column.maximum) {
            // A column with a meaning gets a message in words: 3 in zodiacRewardType gives "3 is
            // not a prize kind (0 lottery, 1 dollars, 2 GC)" instead of "3 is above 2".
            return {std::to_string(*value) + (column.meaning.empty()
                                                  ? " is above " + std::to_string(column.maximum)
                                                  : " is not " + column.meaning)};
        }
        return {};
    }
    if (cell.empty()) {
        return {"the cell is empty"};
    }
    switch (column.type) {
    case CellType::Hand: {
        const std::vector<std::string_view> items = DownData::SplitAtSlash(cell);
        // Both the number of items and each code must fit: "3/3/5" is accepted, "3/3" has too few
        // codes, and "3/13/5" has one above 12.
        bool valid = items.size() == kHandCodes;
        for (std::string_view item : items) {
            const std::optional<int> code = DownData::ParseInt(item);
            valid = valid && code && *code >= 1 && *code <= kHighestSymbolCode;
        }
        if (!valid) {
            return {quoted + " is not three symbol codes 1 to 12 separated by \"/\""};
        }
        return {};
    }
    case CellType::WebAddress:
        // Only the scheme at the start is tested; the rest of the address is not looked at.
        if (!cell.starts_with("https://") && !cell.starts_with("http://")) {
            return {quoted + " is not an http or https address"};
        }
        return {};
    case CellType::PlatformSources: {
        const std::vector<std::string>& known = PlatformSources();
        std::vector<std::string> problems;
        // "all/foo/bar" yields two problems, one for each unknown item, so a single pass names
        // everything to correct in the cell.
        for (std::string_view item : DownData::SplitAtSlash(cell)) {
            if (std::find(known.begin(), known.end(), item) == known.end()) {
                problems.push_back("\"" + std::string(item) +
                                   "\" is none of all, none, organic, non_organic, User_invite (items are "
                                   "separated by \"/\")");
            }
        }
        return problems;
    }
    // Group names end here: for them the schema asks only that the cell is not empty.
    default:
        return {};
    }
}

std::optional<std::string> TableSchema::CellProblem(const Column& column, std::string_view cell) {
    std::vector<std::string> problems = CellProblems(column, cell);
    if (problems.empty()) {
        return std::nullopt;
    }
    return std::move(problems.front());
}

// Judges the cell by its entry, then parses it. A null table returns the fallback without a log
// line, so a caller that wants a message must test for it first, as SingleData's loaders do.
int TableSchema::ReadInt(const DownData* table, const std::string& column, int row, int fallback) const {
    if (table == nullptr) {
        return fallback;
    }
    const std::string cell = table->GetDataByIdAndName(row, column);
    std::optional<std::string> problem = CellProblem(Require(column, row), cell);
    const std::optional<int> value = DownData::ParseInt(cell);
    // Needed for entries that are not integers: a group name passes CellProblem yet has no numeric
    // value, and `*value` below would then read an empty optional.
    if (!problem && !value) {
        problem = "\"" + cell + "\" is not an integer";
    }
    if (problem) {
        engine::Log::Warning("table \"" + table->dataName + "\" row " + std::to_string(row) + " column \"" +
                             column + "\": " + *problem + "; using " + std::to_string(fallback));
        return fallback;
    }
    return *value;
}

// Uses the column's own fallback, so the value that stands in for a bad cell is set in one place,
// the column list. For a slot bound that is -1, which no spin count can select.
int TableSchema::ReadInt(const DownData* table, const std::string& column, int row) const {
    return ReadInt(table, column, row, Require(column, row).fallback);
}

int TableSchema::ReadCount(const DownData* table, const std::string& countColumn) const {
    if (table == nullptr) {
        return 0;
    }
    // The count cell itself sits in row 0. Its entry says whether it counts rows or columns, which
    // decides the table dimension passed along with the name: slotWeightCount goes with the number
    // of columns, because each weight bound has a column of its own.
    const Column& entry = Require(countColumn, 0);
    return table->GetCountByName(countColumn, entry.counts == Counted::Rows ? table->DataRowCount()
                                                                            : table->ColumnCount());
}

// Gives callers a usable entry even for an unknown column, so they need no null test. Debug builds
// stop at the assertion; with assertions off the error is logged and a default Column is used.
const TableSchema::Column& TableSchema::Require(std::string_view column, int row) const {
    if (const Column* entry = Find(column, row)) {
        return *entry;
    }
    assert(false && "a column the game reads is missing from its table's schema");
    engine::Log::Error("table \"" + mTableName + "\" row " + std::to_string(row) + " column \"" +
                       std::string(column) + "\" is not in the table's schema; read as an integer");
    // Static because a reference to it is returned; a local object would be gone by the time the
    // caller used it.
    static const Column sUnknown;
    return sUnknown;
}
