// The configuration tables shipped with the game (assets/data), read by the game's own readers.
#include "engine/base/Random.h"
#include "engine/core/Resources.h"
#include "game/state/ConfigData.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/SingleData.h"
#include "game/state/WheelData.h"
#include "game/state/ZodiacData.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Slot wins stop at this balance (cents), and the wheel paints no green box above it.
constexpr int kDollarCeiling = 17500;

class ShippedTablesTest : public ::testing::Test {
protected:
    GameStateGuard mSaved;

    void SetUp() override {
        GameData::DollarAmount = 0;

        const engine::Resources resources(VELMOOR_SOURCE_ASSETS);
        for (auto [name, table] : {std::pair{"config", &mConfigTable}, std::pair{"slot", &mSlotTable},
                                   std::pair{"wheel", &mWheelTable}, std::pair{"zodiac", &mZodiacTable}}) {
            // The same resource the loaders fall back to.
            const std::optional<std::string> text = resources.LoadText(std::string("data/") + name);
            ASSERT_TRUE(text.has_value()) << name;
            table->dataName = name;
            table->Parse(*text);
        }
        mConfig.SetConfigTable(&mConfigTable);
        mReward.SetSlotTable(&mSlotTable);
        mWheel.SetWheelTable(&mWheelTable);
        mZodiac.SetZodiacTable(&mZodiacTable);
        engine::Random::Global().Seed(11);
    }

    int ReachableZodiacPoints() {
        int total = 0;
        for (int sign = 0; sign < 12; ++sign) {
            total += mZodiacTable.GetIntByIdAndName(sign, "zodiacStarCount", 0);
        }
        return total;
    }

    DownData mConfigTable;
    DownData mSlotTable;
    DownData mWheelTable;
    DownData mZodiacTable;
    ConfigData mConfig;
    SingleData mReward;
    WheelData mWheel;
    ZodiacData mZodiac;

private:
};

TEST_F(ShippedTablesTest, EveryReaderOfTheGameFindsWhatItNeeds) {
    testsupport::LogCapture log;
    mConfig.LoadingResourceConfig();
    mConfig.RedeemData();
    // Every daily spin count up to a long day, and every run of wins without dollars that lucky mode
    // looks at, reach a weight group that can be drawn from.
    for (int used = 0; used <= 300; used += 3) {
        for (int noDollar = 0; noDollar <= 13; ++noDollar) {
            mReward.GetNormalHand(used, noDollar);
        }
    }
    mWheel.InitData();
    for (int dropped : {0, 500, 5000, 100000}) {
        for (int dollars : {0, 9000, kDollarCeiling, 50000}) {
            mWheel.CheckDollarRate(dropped, dollars);
        }
    }
    for (int points = 0; points <= ReachableZodiacPoints(); ++points) {
        mZodiac.GetZodiacData(points);
    }
    mZodiac.GetAwardList();

    std::vector<std::string> faults;
    for (const testsupport::LogCapture::Line& line : log.Lines()) {
        // The zodiac ball materials are assets of their own, not table data.
        if (line.level != engine::LogLevel::Info && line.text.find("material") == std::string::npos) {
            faults.push_back(line.text);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.front();

    EXPECT_EQ(GameData::slotsDollarAward.size(), 2u);
    EXPECT_EQ(mConfig.redeemCount.size(), 3u);
    EXPECT_EQ(mConfig.dollarCountList.size(), mConfig.slotDollarNoRewardList.size());
    EXPECT_FALSE(mConfig.slotResult.empty());
    for (const std::vector<int>& hand : mConfig.slotResult) {
        ASSERT_EQ(hand.size(), 3u);
        for (int code : hand) {
            EXPECT_TRUE(code >= 1 && code <= 12) << code;
        }
    }
}

TEST_F(ShippedTablesTest, DollarPrizesSlowDownTowardsAReachableRedemptionTarget) {
    mConfig.LoadingResourceConfig();
    mConfig.RedeemData();
    const int target = mConfig.redeemCount[1];
    // Slot wins stop at the ceiling, so a target at or above it could only be reached by luck elsewhere.
    EXPECT_LT(target, kDollarCeiling);
    // Intervention never gets rarer as the balance grows, and does get more frequent before the target.
    const std::vector<int>& bounds = mConfig.dollarCountList;
    const std::vector<int>& risk = mConfig.slotDollarNoRewardList;
    ASSERT_FALSE(bounds.empty());
    int riskBelowTarget = risk.front();
    for (size_t i = 1; i < risk.size(); ++i) {
        EXPECT_GE(risk[i], risk[i - 1]) << "bound " << bounds[i];
        if (bounds[i] <= target) {
            riskBelowTarget = risk[i];
        }
    }
    EXPECT_GT(riskBelowTarget, risk.front());
    // A player at the target still wins now and then.
    EXPECT_LT(riskBelowTarget, 100);

    // The wheel's green boxes thin out the same way in every region, up to the ceiling.
    mWheel.InitData();
    for (int dropped : {0, 1000, 5000, 1000000}) {
        int previous = 100;
        for (int dollars = 0; dollars <= kDollarCeiling; dollars += 500) {
            const int rate = mWheel.CheckDollarRate(dropped, dollars);
            EXPECT_LE(rate, previous) << dropped << " balls, " << dollars << " cents";
            previous = rate;
        }
        EXPECT_GT(mWheel.CheckDollarRate(dropped, 0), 0) << dropped << " balls";
    }
}

TEST_F(ShippedTablesTest, FirstSpinsAreScriptedAndLaterOnesWinOftenEnoughToBeFun) {
    mConfig.LoadingResourceConfig();
    ASSERT_FALSE(mConfig.slotResult.empty());
    const std::vector<int>& first = mConfig.slotResult.front();
    EXPECT_TRUE(first[0] == first[1] && first[1] == first[2]) << "the very first spin pays";

    // A new player's first day with an empty balance: about every third spin pays at least, and not every
    // spin pays. The spins draw from the generator seeded 11, so the count of paying spins is exact; it is
    // recorded here and has to lie in that band. A change of the shipped tables, or of how a spin draws,
    // changes it: record the new count only after checking it still meets the target.
    constexpr int kSpins = 3000;
    constexpr int kWinsOfSeed11 = 1248;
    static_assert(kWinsOfSeed11 > kSpins / 3 && kWinsOfSeed11 < kSpins * 3 / 4, "off the balance target");
    // The risk management reads its balance bands from the game's configuration: the shipped ones.
    ConfigData& live = ConfigData::Instance();
    const std::vector<int> liveBounds = std::exchange(live.dollarCountList, mConfig.dollarCountList);
    const std::vector<int> liveRisk =
        std::exchange(live.slotDollarNoRewardList, mConfig.slotDollarNoRewardList);
    engine::Random::Global().Seed(11);
    int wins = 0;
    for (int spin = 0; spin < kSpins; ++spin) {
        const std::vector<int> hand = mReward.CheckDollarRiskManagement(mReward.GetNormalHand(spin % 40, 0));
        wins += hand[0] == hand[1] && hand[1] == hand[2] ? 1 : 0;
    }
    live.dollarCountList = liveBounds;
    live.slotDollarNoRewardList = liveRisk;
    EXPECT_EQ(wins, kWinsOfSeed11);
}

} // namespace
