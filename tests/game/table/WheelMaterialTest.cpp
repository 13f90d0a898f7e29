/*
 * These tests check the draw of a wheel box's colour index (0 yellow, 1 green, 2 blue) and the
 * lookup of the material for that index. The draw depends on process-wide state: the rate table in
 * WheelData and the balances in GameData. A test therefore builds a guard first, sets the balances
 * after it, then draws. The material test touches neither table nor balances, but needs an engine
 * to load from.
 */
#include "game/table/WheelMaterial.h"

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "game/state/GameData.h"
#include "game/state/WheelData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <vector>

namespace {

/// Gives the process-wide wheel table one region and one band with this green rate, and puts the table
/// and the balances back afterwards.
class WheelRateGuard {
public:
    // With INT_MAX as the limit for both drops and dollars, whatever balance a case sets stays
    // within the single region and band, so greenRate is the rate that applies.
    explicit WheelRateGuard(int greenRate) {
        WheelData& wheel = WheelData::Instance();
        wheel.dropBallCount = {INT_MAX};
        wheel.regionCount = 1;
        wheel.dollarDictionary = {{0, {INT_MAX}}};
        wheel.greenRateDictionary = {{0, {greenRate}}};
    }
    // A copy would write the saved values back a second time when it was destroyed.
    WheelRateGuard(const WheelRateGuard&) = delete;
    WheelRateGuard& operator=(const WheelRateGuard&) = delete;
    // The balances are restored although the constructor leaves them alone, because tests change
    // them while the guard lives. They must do so after building it, or the changed value would be
    // saved as the original.
    ~WheelRateGuard() {
        WheelData& wheel = WheelData::Instance();
        wheel.dropBallCount = mDrops;
        wheel.regionCount = mRegions;
        wheel.dollarDictionary = mDollars;
        wheel.greenRateDictionary = mRates;
        GameData::DollarAmount = mDollarAmount;
        GameData::dropNormalBallCount = mDropped;
    }

private:
    // Default member initialisers run before the constructor body, so these copies hold the table
    // as it was before the body overwrites it.
    const std::vector<int> mDrops = WheelData::Instance().dropBallCount;
    const int mRegions = WheelData::Instance().regionCount;
    const std::map<int, std::vector<int>> mDollars = WheelData::Instance().dollarDictionary;
    const std::map<int, std::vector<int>> mRates = WheelData::Instance().greenRateDictionary;
    const int mDollarAmount = GameData::DollarAmount;
    const int mDropped = GameData::dropNormalBallCount;
};

TEST(WheelMaterialTest, ColourDrawFollowsTheGreenRateAndTheDollarCeiling) {
    struct Case {
        int greenRate;
        int dollars;
        // Shares of yellow, green and blue in percent, each allowed +-5 points.
        int yellow;
        int green;
        int blue;
    };
    const Case cases[] = {
        {100, 17500, 0, 100, 0}, // at the ceiling every box may still turn green
        {100, 17501, 50, 0, 50}, // above it the green chance is split between yellow and blue
        {0, 0, 100, 0, 0},       // no green chance: always yellow
        {0, 30000, 100, 0, 0},   // and no blue either, however rich
        {30, 1000, 70, 30, 0},
    };
    constexpr int kDraws = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.greenRate << ", " << c.dollars << " cents");
        WheelRateGuard rate(c.greenRate);
        GameData::DollarAmount = c.dollars;
        GameData::dropNormalBallCount = 12;
        // Seeding again for each case makes its sequence repeatable and independent of the cases
        // before it.
        engine::Random::Global().Seed(7);
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < kDraws; ++i) {
            const int colour = WheelMaterial::Instance().RandomMaterial();
            // Both bounds are asserted before the result is used as an index, as another value
            // would write outside counts.
            ASSERT_GE(colour, 0);
            ASSERT_LE(colour, 2);
            ++counts[colour];
        }
        // Five points of 4000 draws are 200 boxes: a share of 30 expects 1200 greens and accepts
        // 1000 to 1400.
        EXPECT_NEAR(100.0 * counts[0] / kDraws, c.yellow, 5.0);
        EXPECT_NEAR(100.0 * counts[1] / kDraws, c.green, 5.0);
        EXPECT_NEAR(100.0 * counts[2] / kDraws, c.blue, 5.0);
        // The tolerance alone would let up to 200 stray boxes pass for a share of 0, so impossible
        // colours are also counted exactly.
        if (c.green == 0) {
            EXPECT_EQ(counts[1], 0) << "no green box where none may appear";
        }
        if (c.blue == 0) {
            EXPECT_EQ(counts[2], 0) << "no blue box where none may appear";
        }
    }
}

TEST(WheelMaterialTest, DrawLogsTheRateAndTheColourAndNeedsNoEngine) {
    // A rate of 100 with a balance below the ceiling leaves green as the only outcome, so the
    // result and both log lines can be compared exactly without a seed.
    WheelRateGuard rate(100);
    GameData::DollarAmount = 500;
    WheelMaterial::Instance().material.clear(); // a scene played before may have loaded them
    testsupport::LogCapture log;
    EXPECT_EQ(WheelMaterial::Instance().RandomMaterial(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "生成美币概率:100"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "生成美币概率type:1"), 1);
    EXPECT_TRUE(WheelMaterial::Instance().material.empty()) << "the draw loads no material";
}

TEST(WheelMaterialTest, SkinsAreTheThreeShippedColourMaterials) {
    engine::Engine engine;
    testsupport::LogCapture log;
    WheelMaterial& wheel = WheelMaterial::Instance();
    std::vector<engine::Color> colours;
    for (int colour = 0; colour < 3; ++colour) {
        const std::shared_ptr<const engine::Material> skin = wheel.SetSkin(colour);
        ASSERT_NE(skin, nullptr) << colour;
        EXPECT_EQ(skin->name, WheelMaterial::kMaterialNames[colour]);
        colours.push_back(skin->color);
    }
    // This has to come before the calls with invalid indices below, which write to the same log.
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_FALSE(colours[0] == colours[1] || colours[1] == colours[2] || colours[0] == colours[2])
        << "the three box colours can be told apart";
    // Comparing shared pointers compares addresses, so this shows that both calls return the same
    // object, not two equal ones.
    EXPECT_EQ(wheel.SetSkin(0), wheel.SetSkin(0)) << "loaded once";

    // 3 and -1 lie just outside the valid range 0 to 2 on either side; both give null instead of a
    // material.
    EXPECT_EQ(wheel.SetSkin(3), nullptr);
    EXPECT_EQ(wheel.SetSkin(-1), nullptr);
    EXPECT_TRUE(log.Contains("wheel colour 3 has no material"));
}

} // namespace
