#pragma once

#include "engine/base/Handle.h"
#include "game/state/DownData.h"

#include <string>
#include <vector>

/// The reward control: decides each slot hand (three symbol codes) before the reels move, from the weight
/// groups of the "slot" table, and holds winning hands back as the dollar balance grows. Codes 1..12 are the
/// symbols; a hand pays only when its three codes are equal. Main thread only; random numbers come from
/// engine::Random::Global().
class SingleData {
public:
    /// The process-wide instance, created on first use.
    static SingleData& Instance();

    /// Where the "slot" table is read from; not owned (the loader outlives the game scenes). Drops the bounds
    /// copied from the previous table.
    void SetSlotTable(engine::Handle<DownData> slotTable);

    /// The hand of one spin for the spins finished today and the current run of wins without dollars.
    std::vector<int> GetNormalHand(int useBallCount, int noDollarAwardCount);
    /// The final balance check: a winning hand becomes a losing one from a balance of 175.00 dollars.
    std::vector<int> CheckDollarRiskManagement(const std::vector<int>& handList);

    /// True when the dollar risk management lets this spin win; its bounds and percentages are
    /// ConfigData::Instance()'s dollarCountList and slotDollarNoRewardList.
    bool DollarRiskManagement();
    /// The lucky-mode weight group for these counts, or "" when lucky mode does not apply.
    std::string LuckyCount(int useBallCount, int noDollarAwardCount);
    /// The normal weight group for this used-ball count; past the last bound, the last bound's group.
    std::string SlotWeightCount(int useBallCount);
    /// The no-reward percentage for this used-ball count, or 0 when no bound covers it.
    int SlotNoRewardCount(int useBallCount);
    /// A hand drawn from the weights of `group`; counts wins without dollars in GameData.
    std::vector<int> SlotHand(const std::string& group, int useBallCount);
    /// A losing hand: codes 1..11, never all three equal.
    std::vector<int> NoAwardHand();

    // Bounds copied from the "slot" table on first use (a list counts as loaded when it is not empty).
    std::vector<int> slotNoRewardCountList;
    std::vector<int> slotNoRewardList;
    std::vector<int> slotWeightCountList;
    std::vector<std::string> slotWeightList;
    std::vector<int> luckyBallList;
    std::vector<int> luckySlotsList;
    std::vector<std::string> luckyGroupList;

private:
    void LoadNoRewardBounds();
    void LoadWeightBounds();
    void LoadLuckyBounds();
    std::vector<int> DrawLosingCodes();

    engine::Handle<DownData> mSlotTable;
};
