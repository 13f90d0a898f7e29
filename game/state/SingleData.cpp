/*
 * Turns spin counts, the dollar balance and table weights into a three-code hand. GetNormalHand
 * makes one balance draw, picks a lucky or normal weight group, and lets SlotHand draw a row from
 * it; a refusal at any stage ends in DrawLosingCodes. CheckDollarRiskManagement is a separate last
 * step on a finished hand. The bounds are copied from the slot table on first use into lists
 * paired by index, and SetSlotTable empties them so that a new table is read. SlotHand also
 * updates GameData::noDollarAwardCount, so a draw has an effect even when its hand is thrown away.
 */
#include "game/state/SingleData.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/state/TableSchema.h"

#include <cassert>
#include <climits>
#include <cstdint>

namespace {

// Hands from balances at or above this many cents never win.
constexpr int kDollarCeiling = 17500;
// Row k of a weight group stands for symbol code k from row 2 up; rows 0 and 1 both stand for a
// loss.
constexpr int kWeightRows = TableSchema::kSlotWeightRows;

// Cells are judged by the table's schema, as the table lint judges them; an unusable bound falls back to one
// that selects nothing.
const TableSchema& Schema() {
    return TableSchema::Slot();
}

// The size test comes first so that a hand of another length counts as not equal instead of being
// indexed out of range.
bool AllEqual(const std::vector<int>& hand) {
    return hand.size() == 3 && hand[0] == hand[1] && hand[1] == hand[2];
}

} // namespace

SingleData& SingleData::Instance() {
    static SingleData sInstance;
    return sInstance;
}

// An empty list is what triggers a reload, and paired lists are cleared together so that their
// indexes keep matching.
void SingleData::SetSlotTable(engine::Handle<DownData> slotTable) {
    mSlotTable = slotTable;
    // The bounds are copies of the previous table's cells; the new table's are read on their next use.
    slotNoRewardCountList.clear();
    slotNoRewardList.clear();
    slotWeightCountList.clear();
    slotWeightList.clear();
    luckyBallList.clear();
    luckySlotsList.clear();
    luckyGroupList.clear();
}

// Column slotCount<i> holds a spin bound in row 0 and its no-reward percentage in row 1; both are
// pushed in the same pass, so index i means the same column in both lists. With no table or a
// count of 0 the lists stay empty, and the next call tries again.
void SingleData::LoadNoRewardBounds() {
    const DownData* table = mSlotTable.Get();
    if (table == nullptr) {
        engine::Log::Warning("reward control: the \"slot\" table is not loaded; no no-reward bounds");
        return;
    }
    const int count = Schema().ReadCount(table, "slotNoRewardCount");
    for (int i = 0; i < count; ++i) {
        const std::string column = "slotCount" + std::to_string(i);
        slotNoRewardCountList.push_back(Schema().ReadInt(table, column, 0));
        slotNoRewardList.push_back(Schema().ReadInt(table, column, 1));
    }
}

void SingleData::LoadWeightBounds() {
    const DownData* table = mSlotTable.Get();
    if (table == nullptr) {
        engine::Log::Warning("reward control: the \"slot\" table is not loaded; no weight groups");
        return;
    }
    const int count = Schema().ReadCount(table, "slotWeightCount");
    for (int i = 0; i < count; ++i) {
        const std::string column = "slotWeight" + std::to_string(i);
        slotWeightCountList.push_back(Schema().ReadInt(table, column, 0));
        // Row 1 holds the name of a weight column, not a number, so it is read as text; SlotHand
        // checks that the column exists.
        slotWeightList.push_back(table->GetDataByIdAndName(1, column));
    }
}

void SingleData::LoadLuckyBounds() {
    const DownData* table = mSlotTable.Get();
    if (table == nullptr) {
        engine::Log::Warning("reward control: the \"slot\" table is not loaded; no lucky mode");
        return;
    }
    // Pushed even when there are no lucky columns, which marks the lucky bounds as loaded. An
    // unreadable cell becomes -1, below any real spin count, and so switches lucky mode off.
    luckyBallList.push_back(Schema().ReadInt(table, "luckyBall", 0));
    const int count = Schema().ReadCount(table, "luckyCount");
    for (int i = 0; i < count; ++i) {
        const std::string column = "lucky" + std::to_string(i);
        luckySlotsList.push_back(Schema().ReadInt(table, column, 0));
        luckyGroupList.push_back(table->GetDataByIdAndName(1, column));
    }
}

// Draws r from 0 to 99 and compares it with the percentage of the first bound that reaches the
// balance. With bounds 5000 and 10000 and a balance of 7200 the second percentage applies; if it
// is 40, the spin passes for r from 41 up. The bounds must rise for the first match to be the
// tightest one.
bool SingleData::DollarRiskManagement() {
    const int r = engine::Random::Global().Range(0, 100);
    engine::Log::Info("random:" + std::to_string(r));
    const ConfigData& config = ConfigData::Instance();
    int p = 0;
    for (size_t i = 0; i < config.dollarCountList.size(); ++i) {
        if (config.dollarCountList[i] >= GameData::DollarAmount) {
            p = i < config.slotDollarNoRewardList.size() ? config.slotDollarNoRewardList[i] : 0;
            break;
        }
    }
    engine::Log::Info("random:" + std::to_string(p));
    return r > p;
}

std::string SingleData::LuckyCount(int useBallCount, int noDollarAwardCount) {
    if (luckyBallList.empty()) {
        LoadLuckyBounds();
    }
    // The limit is inclusive: with a luckyBall of 30, spin count 30 can still be lucky and 31
    // cannot.
    if (luckyBallList.empty() || useBallCount > luckyBallList.front()) {
        return {};
    }
    for (size_t i = 0; i < luckySlotsList.size(); ++i) {
        // An exact match, unlike the other lookups: a run length that lies between two listed
        // lengths gets no lucky group.
        if (luckySlotsList[i] == noDollarAwardCount) {
            return luckyGroupList[i];
        }
    }
    return {};
}

// Takes the first bound that is not below the spin count. With bounds 10 and 50, count 10 gives
// the first group, 11 the second, and 51 the second again with a warning.
std::string SingleData::SlotWeightCount(int useBallCount) {
    if (slotWeightCountList.empty()) {
        LoadWeightBounds();
    }
    for (size_t i = 0; i < slotWeightCountList.size(); ++i) {
        if (slotWeightCountList[i] >= useBallCount) {
            return slotWeightList[i];
        }
    }
    // Without any bounds the empty name goes back to the caller, and SlotHand turns it into a
    // losing hand.
    if (slotWeightList.empty()) {
        return {};
    }
    // The table should bound every daily spin count; past its end the last group keeps the game paying
    // as it did at the last bound rather than stopping all prizes.
    engine::Log::Warning("reward control: no weight bound covers " + std::to_string(useBallCount) +
                         " spins; using the last group \"" + slotWeightList.back() + "\"");
    return slotWeightList.back();
}

int SingleData::SlotNoRewardCount(int useBallCount) {
    if (slotNoRewardCountList.empty()) {
        LoadNoRewardBounds();
    }
    for (size_t i = 0; i < slotNoRewardCountList.size(); ++i) {
        if (slotNoRewardCountList[i] >= useBallCount) {
            return slotNoRewardList[i];
        }
    }
    return 0;
}

// Draws a row in proportion to its weight, then maps it to a code. With weights 50, 30, 15, 5 and
// zeros the sum is 100: a draw of 79 stops at row 1 (running total 80) and loses, while 80 stops
// at row 2 (total 95) and gives 2, 2, 2. A hand that wins the row draw can still be withheld by
// the no-reward percentage.
std::vector<int> SingleData::SlotHand(const std::string& group, int useBallCount) {
    const DownData* table = mSlotTable.Get();
    if (table == nullptr || group.empty() || !table->HasColumn(group)) {
        engine::Log::Warning("reward control: the \"slot\" table has no weight group \"" + group +
                             "\"; the spin loses");
        return NoAwardHand();
    }
    int weights[kWeightRows];
    // Wider than int, so that the weights can be added without overflow before the sum is checked
    // against INT_MAX and narrowed for the draw.
    int64_t sum = 0;
    for (int k = 0; k < kWeightRows; ++k) {
        weights[k] = table->GetIntByIdAndName(k, group, 0);
        if (weights[k] < 0) {
            engine::Log::Warning("table \"" + table->dataName + "\" row " + std::to_string(k) + " column \"" +
                                 group + "\": negative weight " + std::to_string(weights[k]) + "; using 0");
            weights[k] = 0;
        }
        sum += weights[k];
    }
    if (sum > INT_MAX) {
        engine::Log::Warning("reward control: the weights of group \"" + group + "\" add up beyond " +
                             std::to_string(INT_MAX) + "; the spin loses");
        return NoAwardHand();
    }

    const int a = engine::Random::Global().Range(0, static_cast<int>(sum));
    // An all-zero group never stops the walk and yields code 13, which pays nothing.
    int s = kWeightRows - 1;
    int64_t runningTotal = 0;
    for (int k = 0; k < kWeightRows; ++k) {
        runningTotal += weights[k];
        // The comparison is strict, so a row of weight 0 cannot be chosen: it leaves the running
        // total where the previous row had already failed to pass the draw.
        if (runningTotal > a) {
            s = k == 0 ? 0 : k - 1;
            break;
        }
    }
    if (s == 0) {
        engine::Log::Info("验证不通过,生成不中奖手牌0");
        return DrawLosingCodes();
    }

    const int b = engine::Random::Global().Range(0, 100);
    // The draw is 0 to 99 and the test is inclusive, so a percentage of 30 withholds the hand for
    // draws 0 to 30. Returning here leaves the run of wins without dollars untouched.
    if (SlotNoRewardCount(useBallCount) >= b) {
        return NoAwardHand();
    }
    // Code 2 (s of 1) ends the run of wins without dollars; higher codes lengthen it.
    if (s >= 2) {
        ++GameData::noDollarAwardCount;
    } else {
        GameData::noDollarAwardCount = 0;
    }
    return {s + 1, s + 1, s + 1};
}

std::vector<int> SingleData::NoAwardHand() {
    engine::Log::Info("验证不通过,生成不中奖手牌");
    return DrawLosingCodes();
}

// Only the last two codes are forced to differ, which is enough to rule out three equal ones: 5, 5
// and then 5 is redrawn, while 5, 5, 8 or 5, 8, 5 may stand.
std::vector<int> SingleData::DrawLosingCodes() {
    engine::Random& random = engine::Random::Global();
    const int first = random.Range(1, 12);
    const int second = random.Range(1, 12);
    int third = random.Range(1, 12);
    while (third == second) {
        third = random.Range(1, 12);
    }
    return {first, second, third};
}

// The balance draw is made once, before the mode is known, so both modes act on the same answer.
// Lucky mode is tried first, and an empty group name means the normal group is used.
std::vector<int> SingleData::GetNormalHand(int useBallCount, int noDollarAwardCount) {
    const bool passed = DollarRiskManagement();
    std::string group = LuckyCount(useBallCount, noDollarAwardCount);
    if (!group.empty()) {
        if (passed) {
            engine::Log::Info("未触发美币风控,生成幸运模式手牌");
            return SlotHand(group, useBallCount);
        }
        std::vector<int> hand = SlotHand(group, useBallCount);
        // Lucky groups are meant to pay: only a hand of codes 0 or 1 is held back here, so a lucky dollar
        // prize of code 2 still goes through; the final balance check caps it.
        if (AllEqual(hand) && (hand[0] == 0 || hand[0] == 1)) {
            return NoAwardHand();
        }
        engine::Log::Info("生成美币风控不中奖,生成幸运模式手牌");
        return hand;
    }

    group = SlotWeightCount(useBallCount);
    if (passed) {
        engine::Log::Info("未触发美币风控,生成普通模式手牌");
        return SlotHand(group, useBallCount);
    }
    // The draw still happens so that its count of wins without dollars stands.
    const std::vector<int> hand = SlotHand(group, useBallCount);
    if (!(AllEqual(hand) && (hand[0] == 0 || hand[0] == 1))) {
        engine::Log::Info("生成美币风控不中奖,普通模式手牌");
    }
    // In normal mode a failed balance draw loses whatever the weights gave.
    return NoAwardHand();
}

// The assertion stops debug builds on a wrong size; with assertions off the hand is logged and
// returned as it came, because AllEqual is false for any size but three.
std::vector<int> SingleData::CheckDollarRiskManagement(const std::vector<int>& handList) {
    assert(handList.size() == 3 && "a hand has three codes");
    if (handList.size() != 3) {
        engine::Log::Error("reward control: a hand of " + std::to_string(handList.size()) +
                           " codes cannot be checked; it is passed on unchanged");
    }
    // Applies to every symbol: 5, 5, 5 stands at a balance of 17499 cents and is replaced at
    // 17500.
    if (AllEqual(handList) && GameData::DollarAmount >= kDollarCeiling) {
        return NoAwardHand();
    }
    return handList;
}
