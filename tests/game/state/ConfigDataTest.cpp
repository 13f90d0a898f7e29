/*
 * Checks how a text table becomes the lists held by ConfigData and the game-wide values in
 * GameData and GameConstData, and how bad or absent cells are handled. The fixture parses a
 * complete table and gives its address to a ConfigData of its own, while a log capture collects
 * the messages. Cells are read when LoadingResourceConfig or RedeemData is called, so a test edits
 * the table first and loads afterwards. The advert draw and the dollar top-up are then checked
 * against lists that were loaded or set by hand.
 */
#include "game/state/ConfigData.h"

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Rows 0..3 of a complete "config" table.
const char* const kConfigTable = "id,slotReward,wheelReward,dollarCountId,dollarCount,slotDollarNoReward,"
                                 "wheelDollarNoReward,startDollar,dollarValueCount,startDropBall,dollarValue,"
                                 "insertAdCount,closeCount,insertAdRate,platformUrl,platformSource,slotCount,"
                                 "slotResult,fingerShow,fingerTime,redeemType,redeemCount,redeemCash\n"
                                 "0,500,15,2,1000,5,7,300,2,10,1500,2,3,20,https://pages.test/index.html?a=,"
                                 "none/all,2,2/2/2,50,8,0,10000,100\n"
                                 "1,1000,25,,5000,90,8,,,30,3000,,10,50,,,,4/4/4,,,1,2000,500\n"
                                 "2,,35,,,,,,,,,,,,,,,,,,2,20000,200\n"
                                 "3,,45,,,,,,,,,,,,,,,,,,,,\n"
                                 "4,,55,,,,,,,,,,,,,,,,,,,,\n"
                                 "5,,65,,,,,,,,,,,,,,,,,,,,\n";

class ConfigDataTest : public ::testing::Test {
protected:
    // Declared first, so it is built before SetUp overwrites the global state. Tests also take the
    // built-in wheel levels from it.
    GameStateGuard mSaved;

    void SetUp() override {
        // A known address other than the table's shows whether loading replaced it or left it
        // alone.
        GameData::PlatformSwitchUrl = "http://deploy.test/index.html?a=";
        GameData::platformSwitch = 0;
        mTable.dataName = "config";
        mTable.Parse(kConfigTable);
        mConfig.SetConfigTable(&mTable);
        engine::Random::Global().Seed(3);
    }

    // Replaces one cell of the table (row id, column name) and reloads it.
    void SetCell(int id, const std::string& column, const std::string& value) {
        const std::vector<std::string>& header = mTable.Array.front();
        for (size_t c = 0; c < header.size(); ++c) {
            if (header[c] == column) {
                // Array[0] is the header, so row id 0 sits at index 1. The cell is edited in
                // place, and the config sees the new text only at its next load.
                mTable.Array[id + 1][c] = value;
                return;
            }
        }
        // Reaching this point means a mistyped column name, which would otherwise leave the table
        // unchanged and the test checking nothing.
        FAIL() << "no column " << column;
    }

    DownData mTable;
    ConfigData mConfig;
    testsupport::LogCapture mLog;
};

TEST_F(ConfigDataTest, LoadingResourceConfigFillsTheListsAndTheGameState) {
    mConfig.LoadingResourceConfig();
    EXPECT_FALSE(mLog.Contains("table \"config\"")) << "every cell is readable";

    EXPECT_EQ(GameData::slotsDollarAward, (std::vector<int>{500, 1000}));
    EXPECT_EQ(GameConstData::wheelDollarConstDictionary, (std::vector<int>{15, 25, 35, 45, 55, 65}));
    EXPECT_EQ(mConfig.dollarCountList, (std::vector<int>{1000, 5000}));
    EXPECT_EQ(mConfig.slotDollarNoRewardList, (std::vector<int>{5, 90}));
    EXPECT_EQ(mConfig.wheelDollarNoRewardList, (std::vector<int>{7, 8}));
    EXPECT_EQ(mConfig.startGiveDollar, 300);
    EXPECT_EQ(mConfig.startDropBallList, (std::vector<int>{10, 30}));
    EXPECT_EQ(mConfig.dollarValueList, (std::vector<int>{1500, 3000}));
    // insertAdCount is 2 in row 0, so only rows 0 and 1 are read for this list and for
    // insertAdRate, although the table has six rows.
    EXPECT_EQ(mConfig.closeCount, (std::vector<int>{3, 10}));
    EXPECT_EQ(mConfig.insertAdRate, (std::vector<int>{20, 50}));
    EXPECT_EQ(GameData::PlatformSwitchUrl, "https://pages.test/index.html?a=");
    EXPECT_EQ(GameData::platformSwitch, 3);
    EXPECT_EQ(mConfig.slotResult, (std::vector<std::vector<int>>{{2, 2, 2}, {4, 4, 4}}));
    EXPECT_EQ(mConfig.fingerShow, 50);
    EXPECT_EQ(mConfig.fingerTime, 8);
    EXPECT_TRUE(mConfig.redeemType.empty()) << "the redeem lists load on their own";

    // A second game-scene start replaces the lists instead of appending to them.
    mConfig.LoadingResourceConfig();
    // Appending would have given 500, 1000, 500, 1000.
    EXPECT_EQ(GameData::slotsDollarAward, (std::vector<int>{500, 1000}));
    EXPECT_EQ(mConfig.dollarCountList.size(), 2u);
    EXPECT_EQ(mConfig.slotResult.size(), 2u);
}

TEST_F(ConfigDataTest, PlatformSourceItemsPickTheSwitch) {
    // The order of the items matters: none/all gives 3, but all/none gives 0. An organic item
    // gives 1 both before all and between all and none. An item that isn't known changes nothing,
    // so all/unknown keeps the 3 of all.
    const std::pair<const char*, int> cases[] = {
        {"none/all", 3},    {"organic/all", 1}, {"all/none", 0},    {"all/organic/none", 1},
        {"User_invite", 4}, {"non_organic", 2}, {"all/unknown", 3},
    };
    for (const auto& [cell, expected] : cases) {
        SetCell(0, "platformSource", cell);
        // No case expects -1, so a load that fails to write the switch can't pass on the value of
        // the case before.
        GameData::platformSwitch = -1;
        mConfig.LoadingResourceConfig();
        EXPECT_EQ(GameData::platformSwitch, expected) << cell;
    }
    EXPECT_TRUE(mLog.Contains("unknown item \"unknown\" is ignored"));
}

TEST_F(ConfigDataTest, BadCellsAreLoggedAndTakeTheirFallbacks) {
    SetCell(1, "slotReward", "ten");
    // The fallback depends on the column: an unreadable reward becomes 0, while an unreadable
    // bound becomes -1.
    SetCell(1, "dollarCount", "5k");
    SetCell(2, "wheelReward", "");
    // The table has rows 0 to 5, so a count of 40 is cut to 6.
    SetCell(0, "insertAdCount", "40"); // more bounds than rows
    // One bad code spoils the whole hand. The list ends before this row, which leaves only the 2,
    // 2, 2 of row 0.
    SetCell(1, "slotResult", "4/x/4");
    // Only http and https addresses are accepted, so the one set in SetUp has to survive the load.
    SetCell(0, "platformUrl", "javascript:alert(1)");
    SetCell(0, "fingerTime", "");
    mConfig.LoadingResourceConfig();

    EXPECT_EQ(GameData::slotsDollarAward, (std::vector<int>{500, 0}));
    EXPECT_EQ(mConfig.dollarCountList, (std::vector<int>{1000, -1})) << "an unreadable bound is never chosen";
    EXPECT_EQ(GameConstData::wheelDollarConstDictionary[2], mSaved.wheel[2]) << "the built-in level stays";
    EXPECT_EQ(mConfig.closeCount.size(), 6u) << "the count is cut to the table's rows";
    EXPECT_EQ(mConfig.slotResult, (std::vector<std::vector<int>>{{2, 2, 2}})) << "scripted spins end early";
    EXPECT_EQ(GameData::PlatformSwitchUrl, "http://deploy.test/index.html?a=");
    EXPECT_EQ(mConfig.fingerTime, 0);

    EXPECT_TRUE(
        mLog.Contains("table \"config\" row 1 column \"slotReward\": \"ten\" is not an integer; using 0"));
    EXPECT_TRUE(
        mLog.Contains("table \"config\" row 1 column \"dollarCount\": \"5k\" is not an integer; using -1"));
    EXPECT_TRUE(
        mLog.Contains("table \"config\" column \"insertAdCount\": count 40 does not fit the table; using 6"));
    EXPECT_TRUE(mLog.Contains("row 1 column \"slotResult\": \"4/x/4\" is not three symbol codes"));
    EXPECT_TRUE(mLog.Contains("\"javascript:alert(1)\" is not an http or https address"));
}

TEST_F(ConfigDataTest, WithoutATableTheFixedListsStillHaveTheirEntries) {
    // This object never gets a table, unlike mConfig. Lists of fixed length must still come out
    // full, because code that indexes them relies on their size, while lists whose length comes
    // from the table stay empty.
    ConfigData empty;
    empty.LoadingResourceConfig();
    empty.RedeemData();
    EXPECT_EQ(GameData::slotsDollarAward, (std::vector<int>{0, 0}));
    EXPECT_EQ(GameConstData::wheelDollarConstDictionary, mSaved.wheel);
    EXPECT_EQ(empty.zodiacMaterials.size(), 12u);
    EXPECT_EQ(empty.redeemCount, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(empty.dollarCountList.empty());
    EXPECT_FALSE(empty.GetPlayFull());
    EXPECT_EQ(empty.CheckAddDollarState(10, 0), 0);
    EXPECT_EQ(GameData::PlatformSwitchUrl, "http://deploy.test/index.html?a=");
    EXPECT_TRUE(mLog.Contains("the \"config\" table is not loaded"));
}

TEST_F(ConfigDataTest, ZodiacMaterialsAreLoadedInSignOrder) {
    testsupport::TempDir assets;
    // Only the first and the last sign get a file. Finding them at 0 and 11 proves the order, and
    // the gap between them shows that a missing material keeps its place as null.
    std::filesystem::create_directories(assets.Path() / "material");
    std::ofstream(assets.Path() / "material" / "ball_aries.json") << R"({"color": [1, 0, 0, 1]})";
    std::ofstream(assets.Path() / "material" / "ball_pisces.json") << R"({"color": [0, 0, 1, 1]})";
    // The engine has to exist before the load, since its assets root is where the materials are
    // looked up.
    engine::Engine engine(engine::EngineOptions{"", assets.Str(), 1});
    mConfig.LoadingResourceConfig();
    ASSERT_EQ(mConfig.zodiacMaterials.size(), 12u);
    ASSERT_NE(mConfig.zodiacMaterials[0], nullptr);
    EXPECT_EQ(mConfig.zodiacMaterials[0]->name, "material/ball_aries");
    ASSERT_NE(mConfig.zodiacMaterials[11], nullptr);
    EXPECT_EQ(mConfig.zodiacMaterials[11]->name, "material/ball_pisces");
    EXPECT_EQ(mConfig.zodiacMaterials[5], nullptr) << "a missing material reads as null";
}

TEST_F(ConfigDataTest, RedeemDataLoadsOnce) {
    mConfig.RedeemData();
    EXPECT_EQ(mConfig.redeemType, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mConfig.redeemCount, (std::vector<int>{10000, 2000, 20000}));
    EXPECT_EQ(mConfig.redeemCash, (std::vector<int>{100, 500, 200}));
    // The second call must not pick up this 1. LoadingResourceConfig replaces its lists each time,
    // whereas the redeem lists keep what the first call read.
    SetCell(0, "redeemCount", "1");
    mConfig.RedeemData();
    EXPECT_EQ(mConfig.redeemCount, (std::vector<int>{10000, 2000, 20000}));
}

TEST_F(ConfigDataTest, GetPlayFullUsesTheRateOfTheFirstBoundAtOrAboveTheCloseCount) {
    mConfig.closeCount = {3, 10};
    // Rates that make the draw certain: -1 never shows an advert, 100 always does.
    mConfig.insertAdRate = {-1, 100};
    // 0 and 3 fall under the first bound, 3, and use rate -1. 4 and 10 fall under the second, 10,
    // and use rate 100. 11 is above both bounds and goes back to the first rate, so no advert is
    // shown.
    const std::pair<int, bool> cases[] = {{0, false}, {3, false}, {4, true}, {10, true}, {11, false}};
    for (const auto& [noThanks, shows] : cases) {
        GameData::noThanksTime = noThanks;
        // Repeating the draw catches a result that is merely likely instead of certain.
        for (int draw = 0; draw < 50; ++draw) {
            ASSERT_EQ(mConfig.GetPlayFull(), shows) << "noThanksTime " << noThanks;
        }
    }

    // With rates 20 and 50: at 5 closes about half the draws show an advert, beyond the bounds a fifth.
    mConfig.insertAdRate = {20, 50};
    for (const auto& [noThanks, percent] : {std::pair{5, 50}, std::pair{11, 20}}) {
        GameData::noThanksTime = noThanks;
        int shown = 0;
        // 4000 draws divided by 40 give a percentage: about 2040 hits make 51 for rate 50, and
        // about 840 make 21 for rate 20. Chance moves the 51 by roughly 0.8 points (one standard
        // deviation), so a margin of 3 leaves ample room.
        for (int draw = 0; draw < 4000; ++draw) {
            shown += mConfig.GetPlayFull() ? 1 : 0;
        }
        // insertAdRate >= r over r in [0, 100) gives rate + 1 chances in a hundred.
        EXPECT_NEAR(shown / 40.0, percent + 1, 3.0) << "noThanksTime " << noThanks;
    }
}

TEST_F(ConfigDataTest, CheckAddDollarStateTopsUpAtTheListedDropCounts) {
    mConfig.LoadingResourceConfig();
    struct Case {
        int dropBall;
        int curDollar;
        int expected;
    };
    // The result is the listed dollar value minus the current dollars: 1500 - 200 = 1300 at 10
    // drops. It isn't held at zero, so 3000 - 3500 gives -500. Drop counts that aren't in the
    // list, such as 11 or -1, give 0.
    const Case cases[] = {{10, 200, 1300}, {30, 0, 3000}, {30, 3500, -500}, {11, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(mConfig.CheckAddDollarState(c.dropBall, c.curDollar), c.expected) << c.dropBall;
    }
}

} // namespace
