#include "game/state/SingleData.h"

#include "engine/base/Random.h"
#include "game/state/ConfigData.h"
#include "game/state/DownData.h"
#include "game/state/GameData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Hand = std::vector<int>;
using Columns = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Row k of each column is its cell k; the row ids are 0, 1, ...
std::string BuildTable(const Columns& columns) {
    size_t rows = 0;
    std::string text = "id";
    for (const auto& [name, cells] : columns) {
        text += "," + name;
        rows = std::max(rows, cells.size());
    }
    text += "\n";
    for (size_t row = 0; row < rows; ++row) {
        text += std::to_string(row);
        for (const auto& column : columns) {
            text += "," + (row < column.second.size() ? column.second[row] : std::string());
        }
        text += "\n";
    }
    return text;
}

// A weight group: 13 cells, 0 except the rows given.
std::vector<std::string> Weights(std::initializer_list<std::pair<int, int>> rowWeights) {
    std::vector<std::string> cells(13, "0");
    for (auto [row, weight] : rowWeights) {
        cells[row] = std::to_string(weight);
    }
    return cells;
}

// No-reward percentage 99 up to 10 spins, -1 (never) up to 20, none beyond; group win4 up to 15 spins, win2
// up to 30; lucky mode up to 20 spins, group win5 after 3 wins without dollars and win2 after 4.
Columns SlotColumns() {
    return {
        {"slotNoRewardCount", {"2"}},
        {"slotCount0", {"10", "99"}},
        {"slotCount1", {"20", "-1"}},
        {"slotWeightCount", {"2"}},
        {"slotWeight0", {"15", "win4"}},
        {"slotWeight1", {"30", "win2"}},
        {"luckyBall", {"20"}},
        {"luckyCount", {"2"}},
        {"lucky0", {"3", "win5"}},
        {"lucky1", {"4", "win2"}},
        {"win2", Weights({{2, 10}})},
        {"win4", Weights({{4, 1}})},
        {"win5", Weights({{5, 7}})},
        {"win12", Weights({{12, 1}})},
        {"lose", Weights({{0, 3}, {1, 4}})},
        {"zero", Weights({})},
        {"mixed", Weights({{2, 1}, {3, 3}})},
        {"blank", {"", "1", "x", "-5", "", "", "", "", "", "", "", "", ""}},
    };
}

bool IsLosing(const Hand& hand) {
    return hand.size() == 3 && !(hand[0] == hand[1] && hand[1] == hand[2]);
}

class SingleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        mTable.dataName = "slot";
        mTable.Parse(BuildTable(SlotColumns()));
        mReward.SetSlotTable(&mTable);
        // Up to 10.00 dollars the risk management intervenes on r = 0 only, up to 50.00 always (99), beyond
        // that no bound applies.
        ConfigData& config = ConfigData::Instance();
        mSavedDollarCounts = std::exchange(config.dollarCountList, {1000, 5000});
        mSavedNoRewards = std::exchange(config.slotDollarNoRewardList, {0, 99});
        GameData::DollarAmount = 0;
        GameData::noDollarAwardCount = 0;
        engine::Random::Global().Seed(7);
    }
    void TearDown() override {
        ConfigData::Instance().dollarCountList = mSavedDollarCounts;
        ConfigData::Instance().slotDollarNoRewardList = mSavedNoRewards;
        GameData::DollarAmount = 0;
        GameData::noDollarAwardCount = 0;
    }

    DownData mTable;
    SingleData mReward;
    std::vector<int> mSavedDollarCounts;
    std::vector<int> mSavedNoRewards;
};

TEST_F(SingleDataTest, HandDrawPaysTheCodeOfTheStoppingRow) {
    struct Case {
        const char* group;
        int code; // 0: every hand loses
        int noDollarAfter;
    };
    // 15 spins: the no-reward percentage is -1, so only the weights decide. Each case starts with a run
    // of 5 wins without dollars and draws 200 hands.
    const Case cases[] = {
        {"lose", 0, 5}, {"win4", 4, 205}, {"win2", 2, 0}, {"win12", 12, 205}, {"zero", 13, 205},
    };
    for (const Case& c : cases) {
        GameData::noDollarAwardCount = 5;
        for (int spin = 0; spin < 200; ++spin) {
            const Hand hand = mReward.SlotHand(c.group, 15);
            if (c.code == 0) {
                ASSERT_TRUE(IsLosing(hand)) << c.group;
            } else {
                ASSERT_EQ(hand, Hand(3, c.code)) << c.group;
            }
        }
        EXPECT_EQ(GameData::noDollarAwardCount, c.noDollarAfter) << c.group;
    }
}

// Each spin starts the generator from its own seed; a twin started from the same seed tells which numbers
// that spin draws, so a test can name the row each draw must pick.
constexpr int kSeededSpins = 400;

TEST_F(SingleDataTest, HandDrawPicksTheRowOfTheWeightDrawn) {
    // Weights 1 (code 2) and 3 (code 3): a draw of 0 stops at code 2, draws 1 to 3 at code 3.
    std::set<int> codes;
    for (int spin = 0; spin < kSeededSpins; ++spin) {
        engine::Random::Global().Seed(static_cast<uint64_t>(spin));
        engine::Random twin(static_cast<uint64_t>(spin));
        const int expected = twin.Range(0, 4) == 0 ? 2 : 3;
        ASSERT_EQ(mReward.SlotHand("mixed", 15), Hand(3, expected)) << "spin " << spin;
        codes.insert(expected);
    }
    EXPECT_EQ(codes, (std::set<int>{2, 3})) << "the seeds reach both rows";
}

TEST_F(SingleDataTest, NoRewardPercentageTurnsWinsIntoLosses) {
    // A win is held back when the percentage is at least the second draw b (0 to 99).
    struct Case {
        int useBallCount;
        int percentage;
    };
    const Case cases[] = {
        {0, 99},           // 99 percent: b is at most 99, so every win is held back
        {10, 99},          // a bound includes its own count
        {11, -1},          // -1: never
        {20, -1}, {21, 0}, // no bound: 0 percent still catches b = 0
    };
    for (const Case& c : cases) {
        GameData::noDollarAwardCount = 0;
        int wins = 0;
        std::set<bool> outcomes;
        for (int spin = 0; spin < kSeededSpins; ++spin) {
            engine::Random::Global().Seed(static_cast<uint64_t>(spin));
            engine::Random twin(static_cast<uint64_t>(spin));
            twin.Range(0, 1); // the weight draw of a group with one row
            const bool win = twin.Range(0, 100) > c.percentage;
            const Hand hand = mReward.SlotHand("win4", c.useBallCount);
            if (win) {
                ASSERT_EQ(hand, Hand(3, 4)) << c.useBallCount << " spins, spin " << spin;
                ++wins;
            } else {
                ASSERT_TRUE(IsLosing(hand)) << c.useBallCount << " spins, spin " << spin;
            }
            outcomes.insert(win);
        }
        EXPECT_EQ(GameData::noDollarAwardCount, wins) << "only wins count, " << c.useBallCount << " spins";
        if (c.percentage == 0) {
            EXPECT_EQ(outcomes, (std::set<bool>{false, true})) << "the seeds reach b = 0 and beyond";
        }
    }
}

TEST_F(SingleDataTest, BoundsSelectGroupsPercentagesAndLuckyMode) {
    testsupport::LogCapture log;
    EXPECT_EQ(mReward.SlotWeightCount(0), "win4");
    EXPECT_EQ(mReward.SlotWeightCount(15), "win4");
    EXPECT_EQ(mReward.SlotWeightCount(16), "win2");
    EXPECT_EQ(mReward.SlotWeightCount(30), "win2");
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(mReward.SlotWeightCount(31), "win2") << "past the last bound the last group stays";
    EXPECT_EQ(log.Warnings().size(), 1u);

    EXPECT_EQ(mReward.SlotNoRewardCount(10), 99);
    EXPECT_EQ(mReward.SlotNoRewardCount(11), -1);
    EXPECT_EQ(mReward.SlotNoRewardCount(21), 0);

    EXPECT_EQ(mReward.LuckyCount(0, 3), "win5");
    EXPECT_EQ(mReward.LuckyCount(20, 4), "win2");
    EXPECT_EQ(mReward.LuckyCount(21, 3), "") << "above luckyBall whatever the run of wins";
    EXPECT_EQ(mReward.LuckyCount(5, 2), "");
    EXPECT_EQ(mReward.LuckyCount(5, 0), "");
}

TEST_F(SingleDataTest, DollarRiskManagementUsesTheBandOfTheBalance) {
    struct Case {
        int dollarAmount;
        int percentage;
    };
    const Case cases[] = {{0, 0}, {1000, 0}, {1001, 99}, {5000, 99}, {5001, 0}};
    for (const Case& c : cases) {
        GameData::DollarAmount = c.dollarAmount;
        std::set<bool> outcomes;
        for (int spin = 0; spin < kSeededSpins; ++spin) {
            engine::Random::Global().Seed(static_cast<uint64_t>(spin));
            const int r = engine::Random(static_cast<uint64_t>(spin)).Range(0, 100);
            testsupport::LogCapture log;
            const bool passed = mReward.DollarRiskManagement();
            const auto lines = log.Lines();
            ASSERT_EQ(lines.size(), 2u);
            ASSERT_EQ(lines[0].text, "random:" + std::to_string(r)) << c.dollarAmount << ", spin " << spin;
            ASSERT_EQ(lines[1].text, "random:" + std::to_string(c.percentage)) << c.dollarAmount;
            ASSERT_EQ(passed, r > c.percentage) << c.dollarAmount << ", spin " << spin;
            outcomes.insert(passed);
        }
        // 99 holds every draw back; 0 lets all through but a draw of 0, which the seeds reach.
        EXPECT_EQ(outcomes, c.percentage == 99 ? std::set<bool>{false} : (std::set<bool>{false, true}))
            << c.dollarAmount;
    }
}

TEST_F(SingleDataTest, NormalModeLosesWhenTheRiskManagementIntervenes) {
    testsupport::LogCapture log;
    GameData::DollarAmount = 3000; // 99 percent
    for (int spin = 0; spin < 100; ++spin) {
        ASSERT_TRUE(IsLosing(mReward.GetNormalHand(15, 0)));
    }
    EXPECT_EQ(GameData::noDollarAwardCount, 100) << "the held-back draws still count as wins without dollars";
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "生成美币风控不中奖,普通模式手牌"), 100);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "验证不通过,生成不中奖手牌"), 100);

    // With an empty balance the risk management holds back only a draw r of 0; every other spin pays the
    // group's one row.
    log.Clear();
    GameData::DollarAmount = 0;
    int wins = 0;
    std::set<bool> outcomes;
    for (int spin = 0; spin < kSeededSpins; ++spin) {
        engine::Random::Global().Seed(static_cast<uint64_t>(spin));
        const bool pays = engine::Random(static_cast<uint64_t>(spin)).Range(0, 100) > 0;
        const Hand hand = mReward.GetNormalHand(15, 0);
        if (pays) {
            ASSERT_EQ(hand, Hand(3, 4)) << "spin " << spin;
            ++wins;
        } else {
            ASSERT_TRUE(IsLosing(hand)) << "spin " << spin;
        }
        outcomes.insert(pays);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "未触发美币风控,生成普通模式手牌"), wins);
    EXPECT_EQ(outcomes, (std::set<bool>{false, true})) << "the seeds reach r = 0 and beyond";
}

TEST_F(SingleDataTest, LuckyModeKeepsItsHandWhenTheRiskManagementIntervenes) {
    testsupport::LogCapture log;
    GameData::DollarAmount = 3000; // 99 percent
    EXPECT_EQ(mReward.GetNormalHand(15, 3), Hand(3, 5));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "生成美币风控不中奖,生成幸运模式手牌"), 1);
    EXPECT_EQ(mReward.GetNormalHand(15, 4), Hand(3, 2)) << "a lucky dollar hand of code 2 passes through";
    EXPECT_TRUE(IsLosing(mReward.GetNormalHand(21, 3))) << "above luckyBall: normal mode, held back";

    GameData::DollarAmount = 0;
    for (int spin = 0; spin < 50; ++spin) {
        ASSERT_EQ(mReward.GetNormalHand(15, 3), Hand(3, 5));
    }
}

TEST_F(SingleDataTest, FinalCheckHoldsBackEveryWinFrom17500Cents) {
    struct Case {
        int dollarAmount;
        Hand hand;
        bool kept;
    };
    const Case cases[] = {
        {17499, {4, 4, 4}, true},     {17500, {4, 4, 4}, false}, {17500, {9, 9, 9}, false},
        {17500, {13, 13, 13}, false}, {90000, {1, 2, 3}, true},  {17500, {2, 2, 3}, true},
    };
    for (const Case& c : cases) {
        GameData::DollarAmount = c.dollarAmount;
        const Hand result = mReward.CheckDollarRiskManagement(c.hand);
        if (c.kept) {
            EXPECT_EQ(result, c.hand) << c.dollarAmount;
        } else {
            EXPECT_TRUE(IsLosing(result)) << c.dollarAmount;
        }
    }
}

TEST_F(SingleDataTest, LosingHandsAreNeverEqualAndNeverHold12) {
    bool seen[3][13] = {};
    for (int draw = 0; draw < 5000; ++draw) {
        const Hand hand = mReward.NoAwardHand();
        ASSERT_TRUE(IsLosing(hand));
        ASSERT_NE(hand[1], hand[2]);
        for (int reel = 0; reel < 3; ++reel) {
            ASSERT_GE(hand[reel], 1);
            ASSERT_LE(hand[reel], 11);
            seen[reel][hand[reel]] = true;
        }
    }
    for (int reel = 0; reel < 3; ++reel) {
        for (int code = 1; code <= 11; ++code) {
            EXPECT_TRUE(seen[reel][code]) << "reel " << reel << " code " << code;
        }
    }
}

TEST_F(SingleDataTest, BoundsLoadOnceButWeightsAreReadEverySpin) {
    EXPECT_EQ(mReward.SlotWeightCount(0), "win4");
    EXPECT_EQ(mReward.SlotHand("win4", 15), Hand(3, 4));

    Columns replaced = SlotColumns();
    replaced[4].second = {"15", "win2"};     // slotWeight0 now names another group
    replaced[11].second = Weights({{6, 1}}); // win4 now pays code 6
    mTable.Parse(BuildTable(replaced));
    EXPECT_EQ(mReward.SlotWeightCount(0), "win4");
    EXPECT_EQ(mReward.SlotHand("win4", 15), Hand(3, 6));
}

TEST_F(SingleDataTest, AnotherTableBringsItsOwnBounds) {
    EXPECT_EQ(mReward.SlotWeightCount(0), "win4");
    EXPECT_EQ(mReward.SlotNoRewardCount(0), 99);
    EXPECT_EQ(mReward.LuckyCount(0, 3), "win5");

    Columns other = SlotColumns();
    other[4].second = {"15", "win2"}; // slotWeight0
    DownData otherTable;
    otherTable.dataName = "slot";
    otherTable.Parse(BuildTable(other));
    mReward.SetSlotTable(&otherTable);
    EXPECT_EQ(mReward.SlotWeightCount(0), "win2");
    mReward.SetSlotTable(&mTable);
    EXPECT_EQ(mReward.SlotWeightCount(0), "win4");
}

TEST_F(SingleDataTest, BrokenTablesGiveLosingHandsAndWarnings) {
    testsupport::LogCapture log;
    EXPECT_TRUE(IsLosing(mReward.SlotHand("nosuchgroup", 15)));
    EXPECT_FALSE(log.Warnings().empty());

    // Empty, malformed and negative weights count as 0: only row 1 holds weight, so every hand loses.
    log.Clear();
    for (int spin = 0; spin < 20; ++spin) {
        ASSERT_TRUE(IsLosing(mReward.SlotHand("blank", 15)));
    }
    EXPECT_FALSE(log.Warnings().empty());

    // A count beyond the header, missing lucky columns and a table that is gone.
    DownData broken;
    broken.dataName = "slot";
    broken.Parse(BuildTable(
        {{"slotWeightCount", {"1000000"}}, {"slotWeight0", {"x", "win4"}}, {"win4", Weights({{4, 1}})}}));
    SingleData reward;
    reward.SetSlotTable(&broken);
    log.Clear();
    EXPECT_TRUE(IsLosing(reward.GetNormalHand(0, 0)));
    EXPECT_EQ(reward.slotWeightCountList, std::vector<int>(4, -1))
        << "the count is capped at the header's columns and unreadable bounds select nothing";
    EXPECT_EQ(reward.LuckyCount(0, 0), "");
    EXPECT_FALSE(log.Warnings().empty());

    auto gone = std::make_unique<DownData>();
    gone->Parse(BuildTable(SlotColumns()));
    SingleData orphan;
    orphan.SetSlotTable(gone.get());
    gone.reset();
    EXPECT_TRUE(IsLosing(orphan.GetNormalHand(15, 0)));
}

} // namespace
