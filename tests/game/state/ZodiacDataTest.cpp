/*
 * Checks how a points total selects a weight group, how a sign is drawn from that group, and how
 * the prize list is built from the same table. The fixture hands one generated table to the object
 * under test, and single tests alter its cells or text before the first read. The collection lists
 * and dictionaries are static game state, so they are reset around each test. The random generator
 * gets a fixed seed, which keeps the measured shares repeatable.
 */
#include "game/state/ZodiacData.h"

#include "engine/base/Random.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Bounds: up to 10 points group 0 (all weight on sign 4), up to 30 group 1 (sign 2: 6, sign 7: 4), up to
// 60 group 2, which the table does not have. Sign s's prize is (s + 1) * 100 of kind s % 3.
std::string ZodiacTable(const std::string& group0Sign4 = "3") {
    // Bounds and counts stand in row 0, group names in row 1, and weights and prizes in each
    // sign's own row. Sign 2 gives "2,,,,,,0,6,300,2".
    std::string text = "id,zodiacWeightCount,zodiacWeight0,zodiacWeight1,zodiacWeight2,zodiacGroupCount,"
                       "zodiacGroup0,zodiacGroup1,zodiacRewardCount,zodiacRewardType\n";
    for (int sign = 0; sign < 12; ++sign) {
        // Each variant fills the same five columns, from zodiacWeightCount to zodiacGroupCount. A
        // different number of commas would shift the weights and prizes that follow.
        const char* bounds[] = {"3,10,30,60,2", ",zodiacGroup0,zodiacGroup1,zodiacGroup2,"};
        text += std::to_string(sign) + ",";
        text += sign < 2 ? bounds[sign] : ",,,,";
        text += "," + (sign == 4 ? group0Sign4 : std::string("0"));
        text += "," + std::string(sign == 2 ? "6" : sign == 7 ? "4" : "0");
        text += "," + std::to_string((sign + 1) * 100) + "," + std::to_string(sign % 3) + "\n";
    }
    return text;
}

class ZodiacDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        mTable.dataName = "zodiac";
        mTable.Parse(ZodiacTable());
        mZodiac.SetZodiacTable(&mTable);
        engine::Random::Global().Seed(11);
        // Only the two lists are put back in TearDown; the dictionaries are emptied before and
        // after, so the entries a test reads come from its own GetAwardList call.
        mSavedCollect = GameData::zodiacCollectList;
        mSavedAward = GameData::zodiacCollectAwardList;
        GameData::zodiacCollectDictionary.clear();
        GameData::zodiacCollectAwardDictionary.clear();
    }
    void TearDown() override {
        GameData::zodiacCollectList = mSavedCollect;
        GameData::zodiacCollectAwardList = mSavedAward;
        GameData::zodiacCollectDictionary.clear();
        GameData::zodiacCollectAwardDictionary.clear();
    }

    // Only signs that were drawn get an entry, so the size of the result is the number of
    // different signs seen.
    std::map<int, int> Draw(int points, int draws) {
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) {
            ++counts[mZodiac.GetZodiacData(points)];
        }
        return counts;
    }

    DownData mTable;
    ZodiacData mZodiac;
    testsupport::LogCapture mLog;
    std::vector<int> mSavedCollect;
    std::vector<int> mSavedAward;
};

TEST_F(ZodiacDataTest, DrawsFollowTheWeightsOfTheGroupOfThePointsTotal) {
    // All weight (3) on sign 4: draws 1 and 2 give sign 4, a draw of 0 gives sign 0.
    const std::map<int, int> first = Draw(10, 3000);
    // Must hold before the lookups below, because at() throws for a sign that was never drawn.
    ASSERT_EQ(first.size(), 2u);
    // With 3000 draws the share of sign 4 has a standard deviation of about 0.009, so 0.03 leaves
    // more than three of them.
    EXPECT_NEAR(first.at(4) / 3000.0, 2.0 / 3.0, 0.03);
    EXPECT_NEAR(first.at(0) / 3000.0, 1.0 / 3.0, 0.03);
    EXPECT_EQ(mZodiac.zodiacWeightCount, 3);
    EXPECT_EQ(mZodiac.zodiacGroupCount, 2);
    EXPECT_EQ(mZodiac.zodiacWeightGroupList,
              (std::vector<std::string>{"zodiacGroup0", "zodiacGroup1", "zodiacGroup2"}));

    // Sign 2 weighs 6 and sign 7 weighs 4 of 10: a draw of 0 gives sign 0 (its running total 0 reaches it),
    // draws 1..6 sign 2 and draws 7..9 sign 7.
    const std::map<int, int> second = Draw(11, 5000);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_NEAR(second.at(0) / 5000.0, 0.1, 0.03);
    EXPECT_NEAR(second.at(2) / 5000.0, 0.6, 0.03);
    EXPECT_NEAR(second.at(7) / 5000.0, 0.3, 0.03);
    EXPECT_TRUE(mLog.Warnings().empty());
}

TEST_F(ZodiacDataTest, MissingGroupsAndTotalsBeyondTheBoundsHaveDefinedSigns) {
    // 40 is above the bound 30 and within 60, which selects the third name, but the table has no
    // column zodiacGroup2.
    EXPECT_EQ(Draw(40, 20), (std::map<int, int>{{0, 20}})) << "the bound names a group the table lacks";
    EXPECT_TRUE(mLog.Contains("no weight group \"zodiacGroup2\""));

    // Past the last bound the last group still applies; it is the missing one here, so sign 0.
    mLog.Clear();
    EXPECT_EQ(mZodiac.GetZodiacData(1000), 0);
    EXPECT_TRUE(mLog.Contains("no weight bound covers 1000 points; using the last group \"zodiacGroup2\""));

    // With the last bound naming a real group, totals past it draw from that group.
    mZodiac.zodiacWeightGroupList.back() = "zodiacGroup1";
    const std::map<int, int> beyond = Draw(1000, 200);
    EXPECT_EQ(beyond.size(), 3u);
    // About 120 of the 200 draws should give sign 2 and about 60 sign 7, so the order holds
    // despite chance.
    EXPECT_GT(beyond.at(2), beyond.at(7));

    ZodiacData unloaded;
    EXPECT_EQ(unloaded.GetZodiacData(0), 0);
    EXPECT_TRUE(mLog.Contains("the \"zodiac\" table is not loaded"));
}

TEST_F(ZodiacDataTest, BadWeightsAreLoggedAndCountAsZero) {
    // SetUp has already passed mTable on. Parsing new text into it works because the weights are
    // read when a draw needs them, not when the table is set.
    mTable.Parse(ZodiacTable("-5"));
    EXPECT_EQ(Draw(0, 10), (std::map<int, int>{{0, 10}})) << "no weight left: sign 0";
    EXPECT_TRUE(mLog.Contains("table \"zodiac\" row 4 column \"zodiacGroup0\": negative weight -5; using 0"));
    EXPECT_TRUE(mLog.Contains("every weight of group \"zodiacGroup0\" is 0"));

    // A separate object that has not drawn before, so it reads the text weight afresh.
    ZodiacData other;
    DownData table;
    table.dataName = "zodiac";
    table.Parse(ZodiacTable("lots"));
    other.SetZodiacTable(&table);
    EXPECT_EQ(other.GetZodiacData(0), 0);
    EXPECT_TRUE(mLog.Contains("table \"zodiac\" row 4 column \"zodiacGroup0\": \"lots\" is not an integer"));
}

TEST_F(ZodiacDataTest, GetAwardListFillsThePrizesOnceAndCopiesTheCollection) {
    GameData::zodiacCollectList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    GameData::zodiacCollectAwardList = {0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // Array counts the header as row 0, so sign 5 is Array[6]. Column 8 is zodiacRewardCount and
    // column 9 is zodiacRewardType.
    mTable.Array[6][9] = "8"; // sign 5 ("virgo"): a prize kind that no balance takes
    mTable.Array[7][8] = "";  // sign 6 ("libra"): no prize count

    const std::map<std::string, std::string>& prizes = mZodiac.GetAwardList();
    // Twelve signs plus the entry "total" for the full collection.
    EXPECT_EQ(prizes.size(), 13u);
    EXPECT_EQ(prizes.at("aries"), "100");
    EXPECT_EQ(prizes.at("pisces"), "1200");
    EXPECT_EQ(prizes.at("libra"), "0");
    EXPECT_EQ(prizes.at("total"), GameConstData::ZodiacAllCollect);
    EXPECT_EQ(mZodiac.arawdTypeDictionary.at("taurus"), 1);
    EXPECT_EQ(mZodiac.arawdTypeDictionary.at("gemini"), 2);
    // Sign 5 would have kind 5 % 3 = 2, so the 0 here can only come from the replaced cell.
    EXPECT_EQ(mZodiac.arawdTypeDictionary.at("virgo"), 0);
    EXPECT_EQ(mZodiac.arawdTypeDictionary.at("total"), 1);
    EXPECT_EQ(GameData::zodiacCollectDictionary.at("cancer"), 4);
    EXPECT_EQ(GameData::zodiacCollectAwardDictionary.at("gemini"), 3);
    EXPECT_TRUE(mLog.Contains(
        "row 5 column \"zodiacRewardType\": 8 is not a prize kind (0 lottery, 1 dollars, 2 GC); using 0"));
    EXPECT_TRUE(mLog.Contains("table \"zodiac\" row 6 column \"zodiacRewardCount\": \"\" is not an integer"));

    // Both sources change after the first call, the collection list and the prize cell of aries.
    // Neither change may show in the second result.
    GameData::zodiacCollectList[3] = 9;
    mTable.Array[1][8] = "999";
    const std::map<std::string, std::string>& again = mZodiac.GetAwardList();
    EXPECT_EQ(&again, &prizes);
    EXPECT_EQ(again.at("aries"), "100");
    EXPECT_EQ(GameData::zodiacCollectDictionary.at("cancer"), 4) << "the game-state maps are filled once";
}

TEST_F(ZodiacDataTest, AnotherTableBringsItsOwnPrizesAndWeights) {
    // Setting a table, even a null one, must drop prizes and weights read before. Otherwise the
    // zeros read here would survive the next SetZodiacTable.
    mZodiac.SetZodiacTable(nullptr);
    EXPECT_EQ(mZodiac.GetAwardList().at("aries"), "0") << "no table: every prize is 0";
    EXPECT_EQ(Draw(5, 30), (std::map<int, int>{{0, 30}}));

    mZodiac.SetZodiacTable(&mTable);
    EXPECT_EQ(mZodiac.GetAwardList().at("aries"), "100");
    // The [4] lookup yields 0 for a sign that was not drawn, so a miss fails the check instead of
    // throwing.
    EXPECT_GT(Draw(5, 30)[4], 0) << "the table's group 0 weighs sign 4";
}

} // namespace
