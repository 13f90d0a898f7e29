#include "tools/tables/TableLinter.h"

#include "game/state/GameSaveData.h"

#include <climits>
#include <cstdint>
#include <string_view>

namespace tables {
namespace {

// What the game reads from fixed rows.
constexpr int kSlotDollarPrizes = 2;
constexpr int kWheelDollarLevels = 6;
constexpr int kRedeemKinds = 3;
constexpr int kSlotWeightRows = 13;
constexpr int kHandCodes = 3;
constexpr int kHighestSymbolCode = 12;
constexpr int kSigns = 12;
// Zodiac prizes are paid as lottery (0), dollars (1) or GC (2).
constexpr int kHighestZodiacPrizeKind = 2;

bool HasRow(const DownData& table, int row) {
    const std::string id = std::to_string(row);
    for (size_t line = 1; line < table.Array.size(); ++line) {
        if (table.Array[line].front() == id) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> TableLinter::Lint(const TableFolder& tables) {
    mFaults.clear();
    mReportedColumns.clear();
    mCheckedGroups.clear();
    if (const DownData* table = Checkable(tables, "config")) {
        LintConfig(*table);
    }
    if (const DownData* table = Checkable(tables, "slot")) {
        LintSlot(*table);
    }
    if (const DownData* table = Checkable(tables, "wheel")) {
        LintWheel(*table);
    }
    if (const DownData* table = Checkable(tables, "zodiac")) {
        LintZodiac(*table);
    }
    return mFaults;
}

// ---- Cell checks ------------------------------------------------------------------------------------

const DownData* TableLinter::Checkable(const TableFolder& tables, std::string_view name) {
    // A file that cannot be read is reported by the folder; its columns would only repeat that.
    if (!tables.WasRead(name)) {
        return nullptr;
    }
    const DownData& table = tables.Table(name);
    if (table.DataRowCount() < 1) {
        Fault(table, std::nullopt, "", "the table has no rows");
        return nullptr;
    }
    return &table;
}

void TableLinter::Fault(const DownData& table, std::optional<int> row, const std::string& column,
                        const std::string& message) {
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
    if (mReportedColumns.insert(table.dataName + "/" + column).second) {
        Fault(table, std::nullopt, column, "the column is missing");
    }
    return false;
}

std::optional<int> TableLinter::Int(const DownData& table, int row, const std::string& column, int minimum) {
    const std::optional<std::string> cell = Text(table, row, column);
    if (!cell) {
        return std::nullopt;
    }
    const std::optional<int> value = DownData::ParseInt(*cell);
    if (!value) {
        Fault(table, row, column, "\"" + *cell + "\" is not an integer");
        return std::nullopt;
    }
    if (*value < minimum) {
        Fault(table, row, column, std::to_string(*value) + " is below " + std::to_string(minimum));
        return std::nullopt;
    }
    return value;
}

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

int TableLinter::Count(const DownData& table, const std::string& column, Counted counted, int minimum) {
    const std::optional<int> count = Int(table, 0, column, minimum);
    if (!count) {
        return 0;
    }
    const int limit = counted == Counted::Rows ? table.DataRowCount() : table.ColumnCount();
    if (*count > limit) {
        Fault(table, 0, column,
              "count " + std::to_string(*count) + " is more than the table's " + std::to_string(limit) +
                  (counted == Counted::Rows ? " rows" : " columns"));
        return 0;
    }
    return *count;
}

void TableLinter::RequireRising(const DownData& table, const std::vector<std::optional<int>>& bounds,
                                const std::vector<std::pair<int, std::string>>& where) {
    bool hasPrevious = false;
    int previous = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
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
        hasPrevious = true;
        previous = *bounds[i];
    }
}

void TableLinter::WeightGroup(const DownData& table, const std::string& column, int rows) {
    if (!mCheckedGroups.insert(table.dataName + "/" + column).second || !RequireColumn(table, column)) {
        return;
    }
    int64_t sum = 0;
    bool complete = true;
    for (int row = 0; row < rows; ++row) {
        const std::optional<int> weight = Int(table, row, column, 0);
        complete = complete && weight.has_value();
        sum += weight.value_or(0);
    }
    if (!complete) {
        return;
    }
    if (sum == 0) {
        Fault(table, std::nullopt, column, "every weight is 0, so nothing can be drawn");
    } else if (sum > INT_MAX) {
        Fault(table, std::nullopt, column,
              "the weights add up to " + std::to_string(sum) + ", beyond " + std::to_string(INT_MAX));
    }
}

// ---- The four tables --------------------------------------------------------------------------------

void TableLinter::LintConfig(const DownData& table) {
    Int(table, 0, "initialBall", 0);
    Int(table, 0, "startDollar", 0);
    Int(table, 0, "fingerShow", 0);
    Int(table, 0, "fingerTime", 0);
    for (int row = 0; row < kSlotDollarPrizes; ++row) {
        Int(table, row, "slotReward", 0);
    }
    for (int row = 0; row < kWheelDollarLevels; ++row) {
        Int(table, row, "wheelReward", 0);
    }
    for (int row = 0; row < kRedeemKinds; ++row) {
        Int(table, row, "redeemType");
        Int(table, row, "redeemCount", 0);
        Int(table, row, "redeemCash", 0);
    }

    std::vector<std::optional<int>> bounds;
    std::vector<std::pair<int, std::string>> where;
    const int dollarBounds = Count(table, "dollarCountId", Counted::Rows);
    for (int row = 0; row < dollarBounds; ++row) {
        bounds.push_back(Int(table, row, "dollarCount", 0));
        where.emplace_back(row, "dollarCount");
        Int(table, row, "slotDollarNoReward");
        Int(table, row, "wheelDollarNoReward");
    }
    RequireRising(table, bounds, where);

    const int topUps = Count(table, "dollarValueCount", Counted::Rows);
    for (int row = 0; row < topUps; ++row) {
        Int(table, row, "startDropBall", 0);
        Int(table, row, "dollarValue", 0);
    }

    bounds.clear();
    where.clear();
    const int adBounds = Count(table, "insertAdCount", Counted::Rows);
    for (int row = 0; row < adBounds; ++row) {
        bounds.push_back(Int(table, row, "closeCount", 0));
        where.emplace_back(row, "closeCount");
        Int(table, row, "insertAdRate");
    }
    RequireRising(table, bounds, where);

    const int scripted = Count(table, "slotCount", Counted::Rows);
    for (int row = 0; row < scripted; ++row) {
        const std::optional<std::string> cell = Text(table, row, "slotResult");
        if (!cell) {
            continue;
        }
        const std::vector<std::string_view> items = DownData::SplitAtSlash(*cell);
        bool valid = items.size() == kHandCodes;
        for (std::string_view item : items) {
            const std::optional<int> code = DownData::ParseInt(item);
            valid = valid && code && *code >= 1 && *code <= kHighestSymbolCode;
        }
        if (!valid) {
            Fault(table, row, "slotResult",
                  "\"" + *cell + "\" is not three symbol codes 1 to 12 separated by \"/\"");
        }
    }

    if (const std::optional<std::string> url = Text(table, 0, "platformUrl")) {
        if (!url->starts_with("https://") && !url->starts_with("http://")) {
            Fault(table, 0, "platformUrl", "\"" + *url + "\" is not an http or https address");
        }
    }
    if (const std::optional<std::string> source = Text(table, 0, "platformSource")) {
        for (std::string_view item : DownData::SplitAtSlash(*source)) {
            if (item != "all" && item != "none" && item != "non_organic" && item != "User_invite" &&
                item != "organic") {
                Fault(table, 0, "platformSource",
                      "\"" + std::string(item) +
                          "\" is none of all, none, organic, non_organic, User_invite (items are separated "
                          "by \"/\")");
            }
        }
    }
}

void TableLinter::LintSlot(const DownData& table) {
    std::vector<std::optional<int>> bounds;
    std::vector<std::pair<int, std::string>> where;
    const int noRewardBounds = Count(table, "slotNoRewardCount", Counted::Columns);
    for (int i = 0; i < noRewardBounds; ++i) {
        const std::string column = "slotCount" + std::to_string(i);
        bounds.push_back(Int(table, 0, column, 0));
        where.emplace_back(0, column);
        Int(table, 1, column);
    }
    RequireRising(table, bounds, where);

    bounds.clear();
    where.clear();
    const int weightBounds = Count(table, "slotWeightCount", Counted::Columns, 1);
    for (int i = 0; i < weightBounds; ++i) {
        const std::string column = "slotWeight" + std::to_string(i);
        bounds.push_back(Int(table, 0, column, 0));
        where.emplace_back(0, column);
        if (const std::optional<std::string> group = Text(table, 1, column)) {
            WeightGroup(table, *group, kSlotWeightRows);
        }
    }
    RequireRising(table, bounds, where);

    Int(table, 0, "luckyBall");
    const int luckyEntries = Count(table, "luckyCount", Counted::Columns);
    for (int i = 0; i < luckyEntries; ++i) {
        const std::string column = "lucky" + std::to_string(i);
        Int(table, 0, column, 0);
        if (const std::optional<std::string> group = Text(table, 1, column)) {
            WeightGroup(table, *group, kSlotWeightRows);
        }
    }
}

void TableLinter::LintWheel(const DownData& table) {
    std::vector<std::optional<int>> bounds;
    std::vector<std::pair<int, std::string>> where;
    const int regions = Count(table, "dollarRegionCount", Counted::Rows, 1);
    for (int row = 0; row < regions; ++row) {
        bounds.push_back(Int(table, row, "dropBallCount", 0));
        where.emplace_back(row, "dropBallCount");
    }
    RequireRising(table, bounds, where);

    const int bands = Count(table, "regionCount", Counted::Columns, 1);
    for (int row = 0; row < regions; ++row) {
        bounds.clear();
        where.clear();
        for (int band = 0; band < bands; ++band) {
            const std::string column = "dollarScale" + std::to_string(band);
            bounds.push_back(Int(table, row, column, 0));
            where.emplace_back(row, column);
            Int(table, row, "greenRate" + std::to_string(band));
        }
        RequireRising(table, bounds, where);
    }
}

void TableLinter::LintZodiac(const DownData& table) {
    const int groups = Count(table, "zodiacGroupCount", Counted::Columns, 1);
    for (int g = 0; g < groups; ++g) {
        WeightGroup(table, "zodiacGroup" + std::to_string(g), kSigns);
    }

    std::vector<std::optional<int>> bounds;
    std::vector<std::pair<int, std::string>> where;
    const int weightBounds = Count(table, "zodiacWeightCount", Counted::Columns, 1);
    for (int i = 0; i < weightBounds; ++i) {
        const std::string column = "zodiacWeight" + std::to_string(i);
        bounds.push_back(Int(table, 0, column, 0));
        where.emplace_back(0, column);
        const std::optional<std::string> group = Text(table, 1, column);
        bool known = false;
        for (int g = 0; g < groups && group; ++g) {
            known = known || *group == "zodiacGroup" + std::to_string(g);
        }
        if (group && !known) {
            Fault(table, 1, column,
                  "\"" + *group + "\" is not one of the " + std::to_string(groups) +
                      " groups zodiacGroup0 ... (zodiacGroupCount)");
        }
    }
    RequireRising(table, bounds, where);

    int64_t reachable = 0;
    bool starsComplete = true;
    for (int row = 0; row < kSigns; ++row) {
        const std::optional<int> stars = Int(table, row, "zodiacStarCount", 1);
        starsComplete = starsComplete && stars.has_value();
        reachable += stars.value_or(0);
        Int(table, row, "zodiacRewardCount", 0);
        if (const std::optional<int> kind = Int(table, row, "zodiacRewardType", 0)) {
            if (*kind > kHighestZodiacPrizeKind) {
                Fault(table, row, "zodiacRewardType",
                      std::to_string(*kind) + " is not a prize kind (0 lottery, 1 dollars, 2 GC)");
            }
        }
    }
    // The game holds the points total at its cap, so signs beyond it could never all be completed.
    if (starsComplete && reachable > GameSaveData::kMaxZodiacPoints) {
        Fault(table, std::nullopt, "zodiacStarCount",
              "the star counts add up to " + std::to_string(reachable) + ", more than the " +
                  std::to_string(GameSaveData::kMaxZodiacPoints) + " points the game can count");
    }
    // The weight group is chosen by the points collected, which reach the sum of the star counts.
    if (starsComplete && !bounds.empty() && bounds.back() && *bounds.back() < reachable) {
        Fault(table, 0, where.back().second,
              "the last bound " + std::to_string(*bounds.back()) +
                  " is below the most points a player can collect (" + std::to_string(reachable) + ")");
    }
}

} // namespace tables
