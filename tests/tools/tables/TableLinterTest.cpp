// The table lint and the game's table loaders judge the same broken cells alike: each fault the lint
// names is a cell the loader logs and replaces by its fallback.
#include "tools/tables/TableLinter.h"

#include "engine/base/Random.h"
#include "game/state/ConfigData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/SingleData.h"
#include "game/state/WheelData.h"
#include "game/state/ZodiacData.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TableCopy.h"
#include "tests/support/TempDir.h"
#include "tools/tables/TableFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The shipped tables as rows of cells, edited and written to a temporary folder.
using testsupport::TableCopy;

/// Writes the tables to `dir` and loads them as the lint does.
void Load(const TableCopy& copy, const testsupport::TempDir& dir, tables::TableFolder& folder) {
    // Written before it is read: the folder sees the edited copy only through the files in `dir`,
    // so each edit has to be made before this call.
    copy.WriteTo(dir.Path());
    // An empty result of Load counts as success. ASSERT_TRUE may only stand in a function that
    // returns void, which is why the loaded folder comes back through a parameter.
    ASSERT_TRUE(folder.Load(dir.Str()).empty());
}

// What the game's loaders make of the four tables.
struct Loaded {
    // Some results land in these objects and others in the statics of GameData, so a case reads
    // whichever place its column is loaded into.
    ConfigData config;
    SingleData slot;
    WheelData wheel;
    ZodiacData zodiac;

    // Runs the loaders for their side effects: the values they store and the warnings they log. A
    // LogCapture therefore has to exist before a Loaded is made. The loaders are given the
    // addresses of the folder's tables, so the folder must outlive their reading.
    explicit Loaded(tables::TableFolder& folder) {
        // Each table is handed over before the first call that reads from it; the same order holds
        // for the three tables below.
        config.SetConfigTable(&folder.Table("config"));
        config.LoadingResourceConfig();
        config.RedeemData();
        slot.SetSlotTable(&folder.Table("slot"));
        // What these calls may return is ignored. They are made so that the no-reward, weight and
        // lucky columns get read and their bad cells logged.
        slot.SlotNoRewardCount(0);
        slot.SlotWeightCount(0);
        slot.LuckyCount(0, 0);
        wheel.SetWheelTable(&folder.Table("wheel"));
        wheel.InitData();
        zodiac.SetZodiacTable(&folder.Table("zodiac"));
        zodiac.GetZodiacData(0);
        zodiac.GetAwardList();
    }
};

// Puts one entry on each line for the failure messages. An empty list gives an empty string, which
// the test of the shipped tables relies on when it compares with "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The loaders write to statics that outlive a single test. The guard is a member, so it is
// constructed before SetUp and destroyed after the test body, spanning everything a test changes.
class TableLinterTest : public ::testing::Test {
protected:
    // A fixed seed makes draws from the global generator repeat from run to run, whichever tests
    // ran before.
    void SetUp() override { engine::Random::Global().Seed(7); }

    GameStateGuard mSaved;
};

// The baseline for the broken cells below: an unedited copy must bring no fault and no table
// warning, so that what a case reports comes from its own edit.
TEST_F(TableLinterTest, ShippedTablesAreCleanAndLoadWithoutAWarning) {
    testsupport::TempDir dir;
    tables::TableFolder folder;
    Load(TableCopy(), dir, folder);
    // Comparing the joined text instead of a count makes a failure print the faults themselves.
    EXPECT_EQ(Joined(tables::TableLinter().Lint(folder)), "");

    // Must come before `loaded`, whose constructor does the logging.
    testsupport::LogCapture log;
    const Loaded loaded(folder);
    // Only lines that contain `table "` count as complaints about a cell; other warnings do not
    // fail the test.
    for (const std::string& line : log.Warnings()) {
        EXPECT_EQ(line.find("table \""), std::string::npos) << line;
    }
    // The sizes catch a loader that reads too few rows without logging anything. Nine entries are
    // rows 0 to 8, the last of which the missing-row case below takes away.
    EXPECT_EQ(loaded.config.dollarCountList.size(), 9u);
    EXPECT_EQ(loaded.config.slotResult.size(), 5u);
    EXPECT_EQ(loaded.wheel.dropBallCount.size(), 4u);
}

// Each case makes one edit and checks three things: the lint's line, the loader's line and the
// value the loader ended up with. The wording is compared whole, so changing a message in the lint
// or in a loader means changing it here too.
TEST_F(TableLinterTest, LintAndLoadersAgreeOnEachBrokenCell) {
    struct Case {
        const char* what;
        // Gets a fresh copy of the shipped tables, so the edits of different cases never add up.
        std::function<void(TableCopy&)> breakIt;
        // The lint's fault and the loader's warning, each a whole line.
        std::string fault;
        // Names the table without ".txt" and ends with what the loader does instead, such as
        // "using 0", which `expected` then confirms.
        std::string warning;
        // What the loader made of the cell, and what it should have made of it.
        std::function<int(const Loaded&)> loaded;
        // Results that are not an int are turned into one by `loaded`: a list by its size, a text
        // by std::stoi, an address by 1 for equal and 0 for different.
        int expected;
    };
    // The zodiac dictionaries are keyed by sign name, not by row: row 0 is found under name 0 and
    // row 3 under name 3. The lambdas that capture these references hold their own copies of the
    // strings.
    const std::string& aries = GameConstData::ZodiacNameList.at(0);
    const std::string& cancer = GameConstData::ZodiacNameList.at(3);
    // The fallback depends on the column: a slotReward of -100 becomes 0, while a closeCount of -3
    // becomes -1. A missing column is one fault to the lint, but the loader meets it cell by cell
    // as an empty text. Renumbering config's last row from 8 to 80 leaves no row 8, so that lookup
    // gives "" and then -1. The bad hand in row 2 ends the script, leaving the two hands of rows 0
    // and 1. In "all/everyone" the unknown item is dropped and "all" still counts.
    const std::vector<Case> cases = {
        {"a value below its bound", [](TableCopy& t) { t.SetCell("config", 1, "slotReward", "-100"); },
         "config.txt: row 1, column \"slotReward\": -100 is below 0",
         "table \"config\" row 1 column \"slotReward\": -100 is below 0; using 0",
         [](const Loaded&) { return GameData::slotsDollarAward.at(1); }, 0},
        {"a bound below its bound", [](TableCopy& t) { t.SetCell("config", 2, "closeCount", "-3"); },
         "config.txt: row 2, column \"closeCount\": -3 is below 0",
         "table \"config\" row 2 column \"closeCount\": -3 is below 0; using -1",
         [](const Loaded& l) { return l.config.closeCount.at(2); }, -1},
        {"a numbered bound below its bound",
         [](TableCopy& t) { t.SetCell("wheel", 2, "dollarScale1", "-5"); },
         "wheel.txt: row 2, column \"dollarScale1\": -5 is below 0",
         "table \"wheel\" row 2 column \"dollarScale1\": -5 is below 0; using -1",
         [](const Loaded& l) { return l.wheel.dollarDictionary.at(2).at(1); }, -1},
        {"a value above its bound", [](TableCopy& t) { t.SetCell("zodiac", 3, "zodiacRewardType", "7"); },
         "zodiac.txt: row 3, column \"zodiacRewardType\": 7 is not a prize kind (0 lottery, 1 dollars, 2 GC)",
         "table \"zodiac\" row 3 column \"zodiacRewardType\": 7 is not a prize kind (0 lottery, 1 dollars, 2 "
         "GC); using 0",
         [cancer](const Loaded& l) { return l.zodiac.arawdTypeDictionary.at(cancer); }, 0},
        {"a cell of the wrong type", [](TableCopy& t) { t.SetCell("config", 3, "dollarCount", "11k"); },
         "config.txt: row 3, column \"dollarCount\": \"11k\" is not an integer",
         "table \"config\" row 3 column \"dollarCount\": \"11k\" is not an integer; using -1",
         [](const Loaded& l) { return l.config.dollarCountList.at(3); }, -1},
        {"a numbered cell of the wrong type", [](TableCopy& t) { t.SetCell("slot", 0, "slotWeight2", "x"); },
         "slot.txt: row 0, column \"slotWeight2\": \"x\" is not an integer",
         "table \"slot\" row 0 column \"slotWeight2\": \"x\" is not an integer; using -1",
         [](const Loaded& l) { return l.slot.slotWeightCountList.at(2); }, -1},
        {"a missing column", [](TableCopy& t) { t.RemoveColumn("config", "startDollar"); },
         "config.txt: column \"startDollar\": the column is missing",
         "table \"config\" row 0 column \"startDollar\": \"\" is not an integer; using 0",
         [](const Loaded& l) { return l.config.startGiveDollar; }, 0},
        {"a missing column of a sign", [](TableCopy& t) { t.RemoveColumn("zodiac", "zodiacRewardCount"); },
         "zodiac.txt: column \"zodiacRewardCount\": the column is missing",
         "table \"zodiac\" row 0 column \"zodiacRewardCount\": \"\" is not an integer; using 0",
         [aries](const Loaded& l) { return std::stoi(l.zodiac.arawdDictionary.at(aries)); }, 0},
        {"an empty cell", [](TableCopy& t) { t.SetCell("config", 2, "redeemCount", ""); },
         "config.txt: row 2, column \"redeemCount\": the cell is empty",
         "table \"config\" row 2 column \"redeemCount\": \"\" is not an integer; using 0",
         [](const Loaded& l) { return l.config.RedeemCount(2); }, 0},
        {"a missing row", [](TableCopy& t) { t.RenumberLastRow("config", "80"); },
         "config.txt: row 8, column \"dollarCount\": the row is missing",
         "table \"config\" row 8 column \"dollarCount\": \"\" is not an integer; using -1",
         [](const Loaded& l) { return l.config.dollarCountList.at(8); }, -1},
        {"a missing row of a bound list", [](TableCopy& t) { t.RenumberLastRow("wheel", "30"); },
         "wheel.txt: row 3, column \"dropBallCount\": the row is missing",
         "table \"wheel\" row 3 column \"dropBallCount\": \"\" is not an integer; using -1",
         [](const Loaded& l) { return l.wheel.dropBallCount.at(3); }, -1},
        {"a scripted hand with a code that is no symbol",
         [](TableCopy& t) { t.SetCell("config", 2, "slotResult", "3/13/5"); },
         "config.txt: row 2, column \"slotResult\": \"3/13/5\" is not three symbol codes 1 to 12 separated "
         "by "
         "\"/\"",
         "table \"config\" row 2 column \"slotResult\": \"3/13/5\" is not three symbol codes 1 to 12 "
         "separated "
         "by \"/\"; the scripted spins end after 2",
         [](const Loaded& l) { return static_cast<int>(l.config.slotResult.size()); }, 2},
        {"an unknown item of a list",
         [](TableCopy& t) { t.SetCell("config", 0, "platformSource", "all/everyone"); },
         "config.txt: row 0, column \"platformSource\": \"everyone\" is none of all, none, organic, "
         "non_organic, "
         "User_invite (items are separated by \"/\")",
         "table \"config\" row 0 column \"platformSource\": unknown item \"everyone\" is ignored",
         [](const Loaded&) { return GameData::platformSwitch; }, 3},
        {"an address that is not a web address",
         [](TableCopy& t) { t.SetCell("config", 0, "platformUrl", "file:///etc/passwd"); },
         "config.txt: row 0, column \"platformUrl\": \"file:///etc/passwd\" is not an http or https address",
         "table \"config\" row 0 column \"platformUrl\": \"file:///etc/passwd\" is not an http or https "
         "address; keeping \"http://deploy.test/\"",
         [](const Loaded&) { return GameData::PlatformSwitchUrl == "http://deploy.test/" ? 1 : 0; }, 1},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to each failure below, since the cases share the same lines of
        // code.
        SCOPED_TRACE(c.what);
        TableCopy copy;
        c.breakIt(copy);
        testsupport::TempDir dir;
        tables::TableFolder folder;
        Load(copy, dir, folder);

        // The line only has to be among the faults, because one edit can bring several: a removed
        // column, for example, touches every row.
        const std::vector<std::string> faults = tables::TableLinter().Lint(folder);
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << Joined(faults);

        // Set again for each case and before loading: the address case expects the loader to keep
        // this value and to quote it in its warning.
        GameData::PlatformSwitchUrl = "http://deploy.test/";
        // Started after the lint has run, so that the list holds what was logged while loading.
        testsupport::LogCapture log;
        const Loaded loaded(folder);
        const std::vector<std::string> warnings = log.Warnings();
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.warning), warnings.end()) << Joined(warnings);
        // Checks the stored value as well, since a loader could log the right fallback and still
        // store something else.
        EXPECT_EQ(c.loaded(loaded), c.expected);
    }
}

} // namespace
