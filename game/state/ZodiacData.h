#pragma once

#include "engine/base/Handle.h"

#include <map>
#include <string>
#include <vector>

class DownData;

/// The "zodiac" table: which sign an automatically sprayed zodiac ball shows, drawn from the weight group
/// that the collected-points total selects, and each sign's prize in the collection. Both load on first
/// use and are kept for the life of the process. Unreadable cells are logged (table, row, column) and take
/// the fallback named at each field. Main thread only; random numbers come from engine::Random::Global().
class ZodiacData {
public:
    /// The process-wide instance, created on first use.
    static ZodiacData& Instance();

    /// Where the "zodiac" table is read from; not owned. The "zodiac" loader sets itself here. Drops the
    /// weights and prizes read from the previous table.
    void SetZodiacTable(engine::Handle<DownData> zodiacTable);
    /// The table set by SetZodiacTable, or nullptr when none is set or it has been destroyed.
    DownData* ZodiacTable() const;

    /// A sign index 0..11 for this collected-points total (GameData::zodiacBallCount), drawn from the
    /// weights of the group of the first zodiacWeight bound at or above it; past the last bound, the last
    /// bound's group. Sign 0 when no group has weights.
    int GetZodiacData(int curZodaicCount);
    /// Sign name to prize text (decimal), plus "total" -> GameConstData::ZodiacAllCollect. The first call
    /// also fills arawdTypeDictionary and copies GameData::zodiacCollectList and zodiacCollectAwardList into
    /// GameData's two sign-name maps; later calls return the same map and change nothing.
    const std::map<std::string, std::string>& GetAwardList();

    /// Number of weight bounds (unreadable: 0).
    int zodiacWeightCount = 0;
    /// Upper bounds of the collected-points total (unreadable: -1, never selected).
    std::vector<int> zodiacWeightList;
    /// Name of the group column for each bound.
    std::vector<std::string> zodiacWeightGroupList;
    /// Number of weight groups (unreadable: 0).
    int zodiacGroupCount = 0;
    /// Group column name ("zodiacGroup" + g) to its 12 weights in sign order (unreadable or negative: 0).
    std::map<std::string, std::vector<int>> zodiacGroupDictionary;
    /// Sign name to the points that complete the sign; filled by the zodiac collection when it starts.
    std::map<std::string, int> zodaicPointDictionary;
    /// Sign name to its prize as decimal text (unreadable: "0"), plus "total".
    std::map<std::string, std::string> arawdDictionary;
    /// Sign name to its prize's kind as an Emun::AwardType value: 0 lottery, 1 dollars, 2 GC (unreadable or
    /// another kind: 0), plus "total" -> 1.
    std::map<std::string, int> arawdTypeDictionary;

private:
    void LoadWeights();

    engine::Handle<DownData> mZodiacTable;
};
