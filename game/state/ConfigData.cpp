/*
 * Turns the text cells of the "config" table into the typed lists and global settings that the
 * game scene reads. The table's loader registers itself through SetConfigTable, and
 * LoadingResourceConfig then copies cells into this object's lists, into GameData and into
 * GameConstData. The small helpers at the top accept a null table, so one set of loops serves both
 * a loaded table and the fallbacks. RedeemData is a separate load that fills its lists only once.
 * GetPlayFull and CheckAddDollarState read only the copied lists, so their answers depend on
 * LoadingResourceConfig having run first.
 */
#include "game/state/ConfigData.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/render/Materials.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/TableSchema.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

// Cells are judged by the table's schema, as the table lint judges them.
const TableSchema& Schema() {
    return TableSchema::Config();
}

int ReadInt(const DownData* table, int id, const std::string& column) {
    return Schema().ReadInt(table, column, id);
}

std::string ReadText(const DownData* table, int id, const std::string& column) {
    return table != nullptr ? table->GetDataByIdAndName(id, column) : std::string();
}

int ReadCount(const DownData* table, const std::string& column) {
    return Schema().ReadCount(table, column);
}

// Why a text cell is unusable, by the same rules the table lint applies.
std::optional<std::string> Problem(const std::string& column, int id, const std::string& cell) {
    // A column or row for which the schema has no entry gives nullopt, which callers take as
    // "nothing wrong with this cell".
    const TableSchema::Column* entry = Schema().Find(column, id);
    return entry != nullptr ? TableSchema::CellProblem(*entry, cell) : std::nullopt;
}

// The "config" table when it holds at least one row, else nullptr with a warning.
const DownData* LoadedTable(const DownData* table, std::string_view what) {
    // A table with only a header has zero data rows and is treated like no table at all. Callers
    // carry on with the nullptr instead of returning.
    if (table == nullptr || table->DataRowCount() < 1) {
        engine::Log::Warning("configuration: the \"config\" table is not loaded; " + std::string(what) +
                             " keep their fallbacks");
        return nullptr;
    }
    return table;
}

} // namespace

ConfigData& ConfigData::Instance() {
    static ConfigData sInstance;
    return sInstance;
}

void ConfigData::SetConfigTable(engine::Handle<DownData> configTable) {
    mConfigTable = configTable;
}

DownData* ConfigData::ConfigTable() const {
    return mConfigTable.Get();
}

void ConfigData::LoadingResourceConfig() {
    const DownData* table = LoadedTable(ConfigTable(), "the configuration settings");

    zodiacMaterials.clear();
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        engine::Log::Info("configuration: no engine runs; the zodiac ball materials are not loaded");
    }
    for (const std::string& name : GameConstData::ZodiacNameList) {
        // A null entry is still pushed when no engine runs, so that the index stays equal to the
        // sign number: entry 3 belongs to "cancer" either way.
        zodiacMaterials.push_back(
            engine != nullptr ? engine->Service<engine::Materials>().Load("material/ball_" + name) : nullptr);
    }

    // A second start of the game scene must not append the prizes again.
    GameData::slotsDollarAward.clear();
    // The other parts index the prize lists without checking, so they always hold the schema's rows.
    for (int id = 0; id < Schema().RowCount("slotReward"); ++id) {
        GameData::slotsDollarAward.push_back(ReadInt(table, id, "slotReward"));
    }

    std::vector<int>& wheelDollars = GameConstData::wheelDollarConstDictionary;
    // An unusable cell keeps the built-in prize of its level.
    const int wheelLevels = Schema().RowCount("wheelReward");
    // Sizing first makes every index of the loop below valid; a level beyond the present entries
    // starts at 0.
    wheelDollars.resize(static_cast<size_t>(wheelLevels), 0);
    for (int i = 0; i < wheelLevels; ++i) {
        // The fallback is whatever the entry holds at this moment. With the built-in list 10, 20,
        // 30, an unusable cell at level 2 leaves 30; after an earlier load it leaves that load's
        // value.
        wheelDollars[i] = Schema().ReadInt(table, "wheelReward", i, wheelDollars[i]);
    }

    dollarCountList.clear();
    slotDollarNoRewardList.clear();
    wheelDollarNoRewardList.clear();
    // The three lists grow together, one entry each per row, so one index addresses the same row
    // in all of them. A push added or skipped for just one list would break that pairing.
    const int dollarBounds = ReadCount(table, "dollarCountId");
    for (int id = 0; id < dollarBounds; ++id) {
        dollarCountList.push_back(ReadInt(table, id, "dollarCount"));
        slotDollarNoRewardList.push_back(ReadInt(table, id, "slotDollarNoReward"));
        wheelDollarNoRewardList.push_back(ReadInt(table, id, "wheelDollarNoReward"));
    }

    startGiveDollar = ReadInt(table, 0, "startDollar");

    startDropBallList.clear();
    dollarValueList.clear();
    const int topUps = ReadCount(table, "dollarValueCount");
    for (int id = 0; id < topUps; ++id) {
        startDropBallList.push_back(ReadInt(table, id, "startDropBall"));
        dollarValueList.push_back(ReadInt(table, id, "dollarValue"));
    }

    closeCount.clear();
    insertAdRate.clear();
    const int adBounds = ReadCount(table, "insertAdCount");
    for (int id = 0; id < adBounds; ++id) {
        closeCount.push_back(ReadInt(table, id, "closeCount"));
        insertAdRate.push_back(ReadInt(table, id, "insertAdRate"));
    }

    // The address is opened in the player's browser: only a web address replaces the deployment default.
    const std::string platformUrl = ReadText(table, 0, "platformUrl");
    if (const std::optional<std::string> problem = Problem("platformUrl", 0, platformUrl); !problem) {
        GameData::PlatformSwitchUrl = platformUrl;
    } else if (table != nullptr) {
        // Reached only when a problem was found, so dereferencing it is valid. Without a table
        // nothing is logged here, because LoadedTable has already warned.
        engine::Log::Warning("table \"config\" row 0 column \"platformUrl\": " + *problem + "; keeping \"" +
                             GameData::PlatformSwitchUrl + "\"");
    }

    const std::string platformSource = ReadText(table, 0, "platformSource");
    // Items are applied from left to right and a later one overrides an earlier one:
    // "all/non_organic" sets 3 and then ends at 2. If no item is recognised, platformSwitch keeps
    // its former value.
    for (std::string_view item : DownData::SplitAtSlash(platformSource)) {
        if (item == "all") {
            GameData::platformSwitch = 3;
        } else if (item == "none") {
            GameData::platformSwitch = 0;
        } else if (item == "non_organic") {
            GameData::platformSwitch = 2;
        } else if (item == "User_invite") {
            GameData::platformSwitch = 4;
        } else if (item == "organic") {
            GameData::platformSwitch = 1;
            // Stopping here makes "organic" final: "organic/all" stays at 1, while "all/organic"
            // also ends at 1.
            break;
        } else if (table != nullptr) {
            engine::Log::Warning("table \"config\" row 0 column \"platformSource\": unknown item \"" +
                                 std::string(item) + "\" is ignored");
        }
    }

    slotResult.clear();
    const int scripted = ReadCount(table, "slotCount");
    for (int id = 0; id < scripted; ++id) {
        const std::string cell = ReadText(table, id, "slotResult");
        if (const std::optional<std::string> problem = Problem("slotResult", id, cell)) {
            // Later scripted hands keep their spin numbers only if none before them is skipped.
            engine::Log::Warning("table \"config\" row " + std::to_string(id) +
                                 " column \"slotResult\": " + *problem + "; the scripted spins end after " +
                                 std::to_string(slotResult.size()));
            break;
        }
        // A cell such as "3/7/12" becomes the hand {3, 7, 12}. The parse results are dereferenced
        // unchecked, which relies on the break above having turned away cells with a reported
        // problem.
        std::vector<int> hand;
        for (std::string_view item : DownData::SplitAtSlash(cell)) {
            hand.push_back(*DownData::ParseInt(item));
        }
        slotResult.push_back(std::move(hand));
    }

    fingerShow = ReadInt(table, 0, "fingerShow");
    fingerTime = ReadInt(table, 0, "fingerTime");
}

void ConfigData::RedeemData() {
    // The first call fills the lists even without a table, using fallbacks, and this test then
    // keeps them. Call it only once the table is in place, or the real values are not picked up
    // later.
    if (!redeemType.empty()) {
        return;
    }
    const DownData* table = LoadedTable(ConfigTable(), "the redemption settings");
    for (int id = 0; id < Schema().RowCount("redeemType"); ++id) {
        redeemType.push_back(ReadInt(table, id, "redeemType"));
        redeemCount.push_back(ReadInt(table, id, "redeemCount"));
        redeemCash.push_back(ReadInt(table, id, "redeemCash"));
    }
}

bool ConfigData::GetPlayFull() {
    // The size comparison guarantees that each index found in closeCount also exists in
    // insertAdRate.
    if (closeCount.empty() || insertAdRate.size() < closeCount.size()) {
        engine::Log::Warning("configuration: no interstitial chances are loaded; no interstitial advert");
        return false;
    }
    size_t bound = 0;
    // The search takes the first match in row order, so the bounds need to ascend. With bounds 3,
    // 6, 10, a noThanksTime of 4 selects index 1, and 12 matches none and stays at index 0.
    for (size_t i = 0; i < closeCount.size(); ++i) {
        if (closeCount[i] >= GameData::noThanksTime) {
            bound = i;
            break;
        }
    }
    const int r = engine::Random::Global().Range(0, 100);
    // Equality counts as a hit: a rate of 30 accepts a draw of 30 as well as lower ones.
    return insertAdRate[bound] >= r;
}

int ConfigData::CheckAddDollarState(int dropBall, int curDollar) const {
    for (size_t i = 0; i < startDropBallList.size() && i < dollarValueList.size(); ++i) {
        if (startDropBallList[i] == dropBall) {
            // The subtraction is done in 64 bits because two int values can differ by more than an
            // int holds. A target of 500 with a balance of 320 gives 180; a balance of 600 gives
            // -100, which is returned as it is.
            const int64_t due = int64_t{dollarValueList[i]} - curDollar;
            // Limits the difference before narrowing: 2000000000 minus -2000000000 would be
            // 4000000000 and becomes INT_MAX.
            return static_cast<int>(std::clamp<int64_t>(due, INT_MIN, INT_MAX));
        }
    }
    return 0;
}
