/*
 * Draws the sign of a zodiac ball by weight and builds the prize maps of the collection. Both
 * parts read the zodiac table on first use and keep the result in public members, where an empty
 * container means "not read yet". Setting a table empties those containers, so the next
 * GetZodiacData or GetAwardList reads again. GetAwardList also writes the two sign-name maps in
 * GameData, so calling it has effects beyond this class.
 */
#include "game/state/ZodiacData.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/TableSchema.h"

#include <climits>
#include <cstdint>

namespace {

constexpr int kSigns = TableSchema::kZodiacSigns;

// Cells are judged by the table's schema, as the table lint judges them; an unusable bound falls back to one
// that is never selected, an unusable prize kind to lottery.
const TableSchema& Schema() {
    return TableSchema::Zodiac();
}

// A table without rows counts as not loaded, so callers treat it like a null one.
bool IsLoaded(const DownData* table) {
    return table != nullptr && table->DataRowCount() >= 1;
}

} // namespace

ZodiacData& ZodiacData::Instance() {
    static ZodiacData sInstance;
    return sInstance;
}

void ZodiacData::SetZodiacTable(engine::Handle<DownData> zodiacTable) {
    mZodiacTable = zodiacTable;
    // What was read from the previous table (or from none) is not this table's; it is read again on use.
    zodiacWeightCount = 0;
    // Emptying this list and arawdDictionary is what triggers the next read, since both are tested
    // for being empty. A reference obtained earlier from GetAwardList sees its map emptied here
    // too.
    zodiacWeightList.clear();
    zodiacWeightGroupList.clear();
    zodiacGroupCount = 0;
    zodiacGroupDictionary.clear();
    arawdDictionary.clear();
    arawdTypeDictionary.clear();
}

DownData* ZodiacData::ZodiacTable() const {
    return mZodiacTable.Get();
}

void ZodiacData::LoadWeights() {
    const DownData* table = ZodiacTable();
    if (!IsLoaded(table)) {
        engine::Log::Warning("zodiac: the \"zodiac\" table is not loaded; zodiac balls show sign 0");
        return;
    }
    zodiacGroupCount = Schema().ReadCount(table, "zodiacGroupCount");
    zodiacWeightCount = Schema().ReadCount(table, "zodiacWeightCount");
    zodiacWeightList.clear();
    zodiacWeightGroupList.clear();
    for (int i = 0; i < zodiacWeightCount; ++i) {
        const std::string column = "zodiacWeight" + std::to_string(i);
        // Row 0 of a numbered column holds the bound and row 1 the name of its group. Both lists
        // grow together, so one index serves both.
        zodiacWeightList.push_back(Schema().ReadInt(table, column, 0));
        zodiacWeightGroupList.push_back(table->GetDataByIdAndName(1, column));
    }
    zodiacGroupDictionary.clear();
    for (int g = 0; g < zodiacGroupCount; ++g) {
        const std::string column = "zodiacGroup" + std::to_string(g);
        std::vector<int>& weights = zodiacGroupDictionary[column];
        for (int sign = 0; sign < kSigns; ++sign) {
            int weight = table->GetIntByIdAndName(sign, column, 0);
            // A negative weight would make the running total in GetZodiacData fall, so it counts
            // as 0.
            if (weight < 0) {
                engine::Log::Warning("table \"zodiac\" row " + std::to_string(sign) + " column \"" + column +
                                     "\": negative weight " + std::to_string(weight) + "; using 0");
                weight = 0;
            }
            weights.push_back(weight);
        }
    }
}

int ZodiacData::GetZodiacData(int curZodaicCount) {
    // While no table is loaded the list stays empty, so each call tries the load again.
    if (zodiacWeightList.empty()) {
        LoadWeights();
    }
    if (zodiacWeightGroupList.empty()) {
        engine::Log::Warning("zodiac: no weight groups are loaded; the zodiac ball shows sign 0");
        return 0;
    }
    // The list's size stands for "no bound found", as no valid index can equal it.
    size_t chosen = zodiacWeightGroupList.size();
    for (size_t i = 0; i < zodiacWeightList.size(); ++i) {
        if (zodiacWeightList[i] >= curZodaicCount) {
            chosen = i;
            break;
        }
    }
    if (chosen == zodiacWeightGroupList.size()) {
        // The table should bound every reachable total; past its end the last group keeps the signs
        // coming as they did at the last bound.
        chosen = zodiacWeightGroupList.size() - 1;
        engine::Log::Warning("zodiac: no weight bound covers " + std::to_string(curZodaicCount) +
                             " points; using the last group \"" + zodiacWeightGroupList[chosen] + "\"");
    }
    const std::string& group = zodiacWeightGroupList[chosen];
    const auto found = zodiacGroupDictionary.find(group);
    if (found == zodiacGroupDictionary.end()) {
        engine::Log::Warning("zodiac: the \"zodiac\" table has no weight group \"" + group +
                             "\"; the zodiac ball shows sign 0");
        return 0;
    }
    const std::vector<int>& weights = found->second;
    // Summed in 64 bits because two large int weights can already overflow an int.
    int64_t sum = 0;
    for (int weight : weights) {
        sum += weight;
    }
    // The sum is cast to int for the draw below, so a larger one has to be turned away first.
    if (sum > INT_MAX) {
        engine::Log::Warning("zodiac: the weights of group \"" + group + "\" add up beyond " +
                             std::to_string(INT_MAX) + "; the zodiac ball shows sign 0");
        return 0;
    }
    // This only warns: the running total then stays 0, and the code below ends at sign 0 either
    // way.
    if (sum == 0) {
        engine::Log::Warning("zodiac: every weight of group \"" + group +
                             "\" is 0; the zodiac ball shows sign 0");
    }
    const int a = engine::Random::Global().Range(0, static_cast<int>(sum));
    int64_t runningTotal = 0;
    // Picks the first sign whose running total reaches the drawn number. With weights starting 10,
    // 20, 30 and a draw of 25, the totals are 10, then 30, so sign 1 is chosen.
    for (size_t sign = 0; sign < weights.size(); ++sign) {
        runningTotal += weights[sign];
        if (runningTotal >= a) {
            return static_cast<int>(sign);
        }
    }
    return 0;
}

const std::map<std::string, std::string>& ZodiacData::GetAwardList() {
    // The "total" entry makes the map non-empty after one pass, so prizes filled in without a
    // table also stay until SetZodiacTable clears them.
    if (!arawdDictionary.empty()) {
        return arawdDictionary;
    }
    const DownData* table = ZodiacTable();
    if (!IsLoaded(table)) {
        engine::Log::Warning("zodiac: the \"zodiac\" table is not loaded; every sign's prize is 0 lottery");
        // With a null table ReadInt returns its fallbacks silently, which leaves the single
        // warning above instead of one per cell.
        table = nullptr;
    }
    const std::vector<std::string>& names = GameConstData::ZodiacNameList;
    for (size_t s = 0; s < names.size(); ++s) {
        // A name's position in ZodiacNameList is its table row, so reordering that list would give
        // signs each other's prizes.
        const int row = static_cast<int>(s);
        const std::string& name = names[s];
        arawdDictionary[name] = std::to_string(Schema().ReadInt(table, "zodiacRewardCount", row));
        arawdTypeDictionary[name] = Schema().ReadInt(table, "zodiacRewardType", row);
        // A sign beyond the end of the saved list gets 0, so a short list is never read out of
        // range.
        GameData::zodiacCollectDictionary[name] =
            s < GameData::zodiacCollectList.size() ? GameData::zodiacCollectList[s] : 0;
        GameData::zodiacCollectAwardDictionary[name] =
            s < GameData::zodiacCollectAwardList.size() ? GameData::zodiacCollectAwardList[s] : 0;
    }
    arawdDictionary["total"] = GameConstData::ZodiacAllCollect;
    arawdTypeDictionary["total"] = 1;
    return arawdDictionary;
}
