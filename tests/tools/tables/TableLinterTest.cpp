// The table lint and the game's "config" loader judge the same broken cells alike: each fault the lint
// names is a cell the loader logs and replaces by its fallback.
#include "tools/tables/TableLinter.h"

#include "game/state/ConfigData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/tables/TableFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kShippedTables = std::string(VELMOOR_SOURCE_ASSETS) + "/data";

using Rows = std::vector<std::vector<std::string>>;

// The shipped "config" table as rows of cells, to be edited and written beside the other shipped tables.
Rows ShippedConfig() {
    std::ifstream in(kShippedTables + "/config.txt");
    Rows rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string>& cells = rows.emplace_back();
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) {
            cells.push_back(cell);
        }
        if (line.ends_with(',')) {
            cells.emplace_back();
        }
    }
    return rows;
}

size_t ColumnIndex(const Rows& rows, const std::string& column) {
    const auto found = std::find(rows.front().begin(), rows.front().end(), column);
    EXPECT_NE(found, rows.front().end()) << "no column " << column;
    return static_cast<size_t>(found - rows.front().begin());
}

void SetCell(Rows& rows, int row, const std::string& column, const std::string& value) {
    rows[static_cast<size_t>(row) + 1][ColumnIndex(rows, column)] = value;
}

void RemoveColumn(Rows& rows, const std::string& column) {
    const auto index = static_cast<std::ptrdiff_t>(ColumnIndex(rows, column));
    for (std::vector<std::string>& cells : rows) {
        cells.erase(cells.begin() + index);
    }
}

void Write(const Rows& rows, const std::filesystem::path& path) {
    std::ofstream out(path);
    for (const std::vector<std::string>& cells : rows) {
        for (size_t c = 0; c < cells.size(); ++c) {
            out << (c > 0 ? "," : "") << cells[c];
        }
        out << "\n";
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Writes the edited "config" table and copies of the other shipped tables to `dir`, and loads them as the
// lint does.
void Load(const Rows& config, const testsupport::TempDir& dir, tables::TableFolder& folder) {
    for (const char* name : {"slot.txt", "wheel.txt", "zodiac.txt"}) {
        std::filesystem::copy_file(kShippedTables + "/" + name, dir.Path() / name);
    }
    Write(config, dir.Path() / "config.txt");
    ASSERT_TRUE(folder.Load(dir.Str()).empty());
}

// The "config" table of `folder` as the game loads it when its scene starts.
void LoadConfig(tables::TableFolder& folder, ConfigData& config) {
    config.SetConfigTable(&folder.Table("config"));
    config.LoadingResourceConfig();
    config.RedeemData();
}

class TableLinterTest : public ::testing::Test {
protected:
    GameStateGuard mSaved;
};

TEST_F(TableLinterTest, ShippedTablesAreCleanAndLoadWithoutAWarning) {
    testsupport::TempDir dir;
    tables::TableFolder folder;
    Load(ShippedConfig(), dir, folder);
    EXPECT_EQ(Joined(tables::TableLinter().Lint(folder)), "");

    testsupport::LogCapture log;
    ConfigData config;
    LoadConfig(folder, config);
    for (const std::string& line : log.Warnings()) {
        EXPECT_EQ(line.find("table \"config\""), std::string::npos) << line;
    }
    EXPECT_EQ(config.dollarCountList.size(), 9u);
    EXPECT_EQ(config.slotResult.size(), 5u);
}

TEST_F(TableLinterTest, LintAndLoaderAgreeOnEachBrokenCell) {
    struct Case {
        const char* what;
        std::function<void(Rows&)> breakIt;
        // The lint's fault and the loader's warning, each a whole line.
        std::string fault;
        std::string warning;
        // What the loader made of the cell.
        std::function<int(const ConfigData&)> loaded;
        int expected;
    };
    const std::vector<Case> cases = {
        {"a value below its bound",
         [](Rows& t) { SetCell(t, 1, "slotReward", "-100"); },
         "config.txt: row 1, column \"slotReward\": -100 is below 0",
         "table \"config\" row 1 column \"slotReward\": -100 is below 0; using 0",
         [](const ConfigData&) { return GameData::slotsDollarAward.at(1); },
         0},
        {"a bound below its bound",
         [](Rows& t) { SetCell(t, 2, "closeCount", "-3"); },
         "config.txt: row 2, column \"closeCount\": -3 is below 0",
         "table \"config\" row 2 column \"closeCount\": -3 is below 0; using -1",
         [](const ConfigData& c) { return c.closeCount.at(2); },
         -1},
        {"a cell of the wrong type",
         [](Rows& t) { SetCell(t, 3, "dollarCount", "11k"); },
         "config.txt: row 3, column \"dollarCount\": \"11k\" is not an integer",
         "table \"config\" row 3 column \"dollarCount\": \"11k\" is not an integer; using -1",
         [](const ConfigData& c) { return c.dollarCountList.at(3); },
         -1},
        {"a missing column",
         [](Rows& t) { RemoveColumn(t, "startDollar"); },
         "config.txt: column \"startDollar\": the column is missing",
         "table \"config\" row 0 column \"startDollar\": \"\" is not an integer; using 0",
         [](const ConfigData& c) { return c.startGiveDollar; },
         0},
        {"an empty cell",
         [](Rows& t) { SetCell(t, 2, "redeemCount", ""); },
         "config.txt: row 2, column \"redeemCount\": the cell is empty",
         "table \"config\" row 2 column \"redeemCount\": \"\" is not an integer; using 0",
         [](const ConfigData& c) { return c.RedeemCount(2); },
         0},
        {"a row past the table's end",
         [](Rows& t) { t.back().front() = "80"; },
         "config.txt: row 8, column \"dollarCount\": the row is missing",
         "table \"config\" row 8 column \"dollarCount\": \"\" is not an integer; using -1",
         [](const ConfigData& c) { return c.dollarCountList.at(8); },
         -1},
        {"a scripted hand with a code that is no symbol",
         [](Rows& t) { SetCell(t, 2, "slotResult", "3/13/5"); },
         "config.txt: row 2, column \"slotResult\": \"3/13/5\" is not three symbol codes 1 to 12 separated by "
         "\"/\"",
         "table \"config\" row 2 column \"slotResult\": \"3/13/5\" is not three symbol codes 1 to 12 separated "
         "by \"/\"; the scripted spins end after 2",
         [](const ConfigData& c) { return static_cast<int>(c.slotResult.size()); },
         2},
        {"an address that is not a web address",
         [](Rows& t) { SetCell(t, 0, "platformUrl", "file:///etc/passwd"); },
         "config.txt: row 0, column \"platformUrl\": \"file:///etc/passwd\" is not an http or https address",
         "table \"config\" row 0 column \"platformUrl\": \"file:///etc/passwd\" is not an http or https "
         "address; keeping \"http://deploy.test/\"",
         [](const ConfigData&) { return GameData::PlatformSwitchUrl == "http://deploy.test/" ? 1 : 0; },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows rows = ShippedConfig();
        c.breakIt(rows);
        testsupport::TempDir dir;
        tables::TableFolder folder;
        Load(rows, dir, folder);

        const std::vector<std::string> faults = tables::TableLinter().Lint(folder);
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << Joined(faults);

        GameData::PlatformSwitchUrl = "http://deploy.test/";
        testsupport::LogCapture log;
        ConfigData config;
        LoadConfig(folder, config);
        const std::vector<std::string> warnings = log.Warnings();
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.warning), warnings.end()) << Joined(warnings);
        EXPECT_EQ(c.loaded(config), c.expected);
    }
}

} // namespace
