/*
 * Each run points the game's singletons at the loaded tables, seeds the global generator, draws in
 * a loop and turns the tallies into text lines. Tables are set before the first draw, and the seed
 * is set anew in each run, so earlier draws do not shift the sequence. Slots and Wheel also write
 * their inputs to static fields of GameData, which keep those values after the run.
 */
#include "tools/tables/TableSimulator.h"

#include "engine/base/Random.h"
#include "game/state/ConfigData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/SingleData.h"
#include "game/state/WheelData.h"
#include "game/state/ZodiacData.h"
#include "game/table/WheelMaterial.h"

#include <cstdio>

namespace tables {
namespace {

constexpr int kHighestSymbolCode = 12;
// The hand of a weight group whose weights are all 0: three times code 13, which pays nothing.
constexpr int kNoWeightCode = 13;

std::string Share(const std::string& label, int64_t count, int64_t total) {
    char percent[32];
    // A total of 0 prints 0.00 instead of dividing by zero; 1 of 3 prints "(33.33%)".
    std::snprintf(percent, sizeof percent, "%.2f",
                  total > 0 ? 100.0 * static_cast<double>(count) / total : 0.0);
    return label + ": " + std::to_string(count) + " (" + percent + "%)";
}

// The size is tested first, so a shorter hand is never indexed.
bool AllEqual(const std::vector<int>& hand) {
    return hand.size() == 3 && hand[0] == hand[1] && hand[1] == hand[2];
}

} // namespace

std::vector<std::string> TableSimulator::Slots(int spins, int dollars, int used, uint64_t seed) {
    ConfigData& config = ConfigData::Instance();
    config.SetConfigTable(&mTables.Table("config"));
    // The table has to be set before this call loads from it.
    config.LoadingResourceConfig();
    SingleData& reward = SingleData::Instance();
    reward.SetSlotTable(&mTables.Table("slot"));

    engine::Random::Global().Seed(seed);
    GameData::DollarAmount = dollars;
    // Unlike the balance, this count is not held fixed: it is passed afresh on each spin, so a
    // change made during one spin affects the next.
    GameData::noDollarAwardCount = 0;
    int64_t losing = 0;
    // One slot more than the highest code lets a code be its own index; slot 0 stays unused.
    std::vector<int64_t> codes(kNoWeightCode + 1, 0);
    for (int spin = 0; spin < spins; ++spin) {
        // As the slot board asks for each spin.
        std::vector<int> hand = reward.GetNormalHand(used, GameData::noDollarAwardCount);
        hand = reward.CheckDollarRiskManagement(hand);
        if (AllEqual(hand) && hand[0] >= 1 && hand[0] <= kNoWeightCode) {
            ++codes[hand[0]];
        } else {
            // Takes whatever is not three equal codes from 1 to 13, so this count and the code
            // counts add up to `spins`.
            ++losing;
        }
    }

    std::vector<std::string> lines = {Share("losing", losing, spins)};
    for (int code = 1; code <= kNoWeightCode; ++code) {
        if (code <= kHighestSymbolCode || codes[code] > 0) {
            lines.push_back(Share("code " + std::to_string(code), codes[code], spins));
        }
    }
    lines.push_back("noDollarAwardCount: " + std::to_string(GameData::noDollarAwardCount));
    return lines;
}

std::vector<std::string> TableSimulator::Wheel(int draws, int dollars, int dropped, uint64_t seed) {
    WheelData& wheel = WheelData::Instance();
    wheel.SetWheelTable(&mTables.Table("wheel"));
    wheel.InitData();

    engine::Random::Global().Seed(seed);
    GameData::DollarAmount = dollars;
    GameData::dropNormalBallCount = dropped;
    const int rate = wheel.CheckDollarRate(dropped, dollars);
    int64_t counts[3] = {0, 0, 0};
    for (int draw = 0; draw < draws; ++draw) {
        const int colour = WheelMaterial::Instance().RandomMaterial();
        // Colours outside 0 to 2 are not tallied but still count as draws, so the shares could
        // then total less than 100%.
        if (colour >= 0 && colour < 3) {
            ++counts[colour];
        }
    }
    return {"green rate: " + std::to_string(rate) + "%", Share("yellow", counts[0], draws),
            Share("green", counts[1], draws), Share("blue", counts[2], draws)};
}

std::vector<std::string> TableSimulator::Zodiac(int draws, int points, uint64_t seed) {
    ZodiacData& zodiac = ZodiacData::Instance();
    zodiac.SetZodiacTable(&mTables.Table("zodiac"));

    engine::Random::Global().Seed(seed);
    const std::vector<std::string>& names = GameConstData::ZodiacNameList;
    std::vector<int64_t> counts(names.size(), 0);
    for (int draw = 0; draw < draws; ++draw) {
        const int sign = zodiac.GetZodiacData(points);
        // The sign test comes before the cast, which would turn a negative number into a huge
        // index.
        if (sign >= 0 && static_cast<size_t>(sign) < counts.size()) {
            ++counts[sign];
        }
    }
    std::vector<std::string> lines;
    for (size_t sign = 0; sign < names.size(); ++sign) {
        lines.push_back(Share(names[sign], counts[sign], draws));
    }
    return lines;
}

} // namespace tables
