#pragma once

#include "engine/base/Handle.h"

#include <memory>
#include <string>
#include <vector>

class DownData;

namespace engine {
struct Material;
}

/// The "config" table turned into typed lists: dollar risk bounds, dollar top-ups, interstitial chances,
/// scripted first spins, pointing-hand thresholds and the redemption settings. The lists are copied from
/// the table once, when the game scene starts, and do not follow a later replacement of the table. Every
/// cell is read by TableSchema::Config(): one that is missing, not of its type or out of its bounds is
/// logged (table, row, column) and takes the fallback named at each list. Main thread only; random numbers
/// come from engine::Random::Global().
class ConfigData {
public:
    /// The process-wide instance, created on first use.
    static ConfigData& Instance();

    /// Where the "config" table is read from; not owned (the loader outlives the game scenes). The
    /// "config" loader sets itself here.
    void SetConfigTable(engine::Handle<DownData> configTable);
    /// The table set by SetConfigTable, or nullptr when none is set or it has been destroyed.
    DownData* ConfigTable() const;

    /// Fills the lists below (replacing earlier contents) and writes GameData::slotsDollarAward (always 2
    /// entries), GameConstData::wheelDollarConstDictionary (6 entries), GameData::PlatformSwitchUrl and
    /// GameData::platformSwitch from the table; loads the 12 zodiac ball materials from the current engine.
    /// Called once when the game scene starts.
    void LoadingResourceConfig();
    /// Loads redeemType, redeemCount and redeemCash (3 entries each: lottery, dollars, GC) once; later calls
    /// keep them.
    void RedeemData();
    /// The redemption target and the cash paid there of one kind (0 lottery, 1 dollars in cents, 2 GC); 0 for
    /// a kind that is not loaded.
    int RedeemCount(int kind) const { return At(redeemCount, kind); }
    int RedeemCash(int kind) const { return At(redeemCash, kind); }
    /// Whether to show an interstitial advert now, by GameData::noThanksTime: the chance is insertAdRate of
    /// the first closeCount bound at or above it (the first entry when none is). False with no entries.
    bool GetPlayFull();
    /// The dollar top-up (cents) due at this dropped-ball count for a balance of curDollar cents: the
    /// dollarValue of the first startDropBall equal to dropBall minus curDollar, or 0 when none matches. The
    /// caller offers a gift only when the result is positive.
    int CheckAddDollarState(int dropBall, int curDollar) const;

    /// Materials "material/ball_" + sign name in sign order (12 entries; nullptr where one cannot be
    /// loaded or no engine runs).
    std::vector<std::shared_ptr<const engine::Material>> zodiacMaterials;
    /// Dollar-balance bounds (cents) of the dollar risk management; an unreadable bound is -1 (never
    /// selected).
    std::vector<int> dollarCountList;
    /// Percent chance, row for row, that the dollar risk management holds a win back (unreadable: 0).
    std::vector<int> slotDollarNoRewardList;
    /// Loaded with the two lists above (unreadable: 0).
    std::vector<int> wheelDollarNoRewardList;
    /// Cents of the free gift granted when the redemption page is first closed (unreadable: 0).
    int startGiveDollar = 0;
    /// Dropped-ball counts at which a dollar top-up is offered (unreadable: -1, never matched).
    std::vector<int> startDropBallList;
    /// The balance (cents) that the top-up brings the player to, row for row (unreadable: 0).
    std::vector<int> dollarValueList;
    /// Bounds of GameData::noThanksTime (unreadable: -1, never selected).
    std::vector<int> closeCount;
    /// Interstitial chance in percent for that bound (unreadable: 0).
    std::vector<int> insertAdRate;
    /// Scripted hands of the first spins since installation, three codes each. The list ends before the
    /// first cell that is not three symbol codes 1 to 12 separated by "/", so later spins are drawn normally.
    std::vector<std::vector<int>> slotResult;
    /// Dropped-ball count above which pointing hands may be shown (unreadable: 0).
    int fingerShow = 0;
    /// Seconds before the drop hint hand is shown (unreadable: 0).
    int fingerTime = 0;
    /// Redemption kind, target and cash per kind: index 0 lottery, 1 dollars, 2 GC (unreadable: 0).
    std::vector<int> redeemType;
    std::vector<int> redeemCount;
    std::vector<int> redeemCash;

private:
    static int At(const std::vector<int>& list, int index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
    }
    engine::Handle<DownData> mConfigTable;
};
