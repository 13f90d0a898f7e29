/*
 * Builds a bingo card backwards: all twelve lines start complete, and cells are unmarked until
 * only the requested number of lines survives. ResetData loads the lines and their counts,
 * StartCalculate breaks the surplus lines, CollectHit notes the survivors, and SplitResult moves
 * marked cells to the right share. NextCount serves both the breaking and the splitting, told
 * apart by its index into sCullLine. sAllLine and sPosUseCount must change together, because a
 * cell's count stands for the remaining lines through it.
 */
#include "game/slots/Binko5x5.h"

#include "engine/base/Random.h"
#include "framework/core/TLogger.h"
#include "game/slots/BinkoLine.h"

#include <algorithm>
#include <string>

namespace Corvane::Kit {
namespace {

/// Tries before a card is given up on. A try fails only when its random choices corner it (every cell
/// left on a complete line would break more lines than are still due), which is rare, so a handful of
/// tries settles every card.
constexpr int kAttempts = 64;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

const std::vector<std::vector<int>>& Binko5x5::GetPos(int pHitCount1, int pHitCount2) {
    const int left = std::clamp(pHitCount1, 0, BinkoLine::kTotalLine);
    // The left share is clamped first and the right gets the room it leaves: 8 + 7 becomes 8 + 4.
    const int right = std::clamp(pHitCount2, 0, BinkoLine::kTotalLine - left);
    if (left != pHitCount1 || right != pHitCount2) {
        TLogger::Warning("Binko5x5 asked for " + std::to_string(pHitCount1) + " + " +
                         std::to_string(pHitCount2) + " lines of 12; making " + std::to_string(left) + " + " +
                         std::to_string(right));
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ResetData(left, right);
        if (TryGetPos()) {
            return sResult;
        }
    }
    TLogger::Error("Binko5x5 could not make a card of " + std::to_string(left + right) + " lines");
    return sResult;
}

bool Binko5x5::TryGetPos() {
    if (sTotalHitCount == 4) {
        GetPosMiddle();
        return true;
    }
    if (sTotalHitCount >= 11) {
        // One unmarked cell breaks at least two lines, so 11 complete lines cannot be made: 11 gives 12.
        for (int cell = 0; cell < kGridCount; ++cell) {
            sResult[0].push_back(cell);
        }
    } else if (!StartCalculate()) {
        return false;
    }
    // Must run before SplitResult, which erases lines from sAllLine; afterwards the ids of the
    // right share's lines would be gone.
    CollectHit();
    return SplitResult();
}

void Binko5x5::ResetData(int pLeftHitCount, int pRightHitCount) {
    sLeftHitCount = pLeftHitCount;
    sRightHitCount = pRightHitCount;
    sTotalHitCount = pLeftHitCount + pRightHitCount;
    // Index 0 holds the lines still to break, index 1 those still to hand to the right share: a
    // request of 3 + 2 gives {7, 2}.
    sCullLine = {BinkoLine::kTotalLine - sTotalHitCount, pRightHitCount};
    sPosUseCount.fill(0);
    sPicked.clear();
    sTempList.clear();
    for (std::vector<int>& list : sResult) {
        list.clear();
    }
    choose.SetData(1, 10);
    sAllLine.clear();
    for (const auto& [id, cells] : BinkoLine::allLine) {
        std::vector<int>& shuffled = sAllLine[id];
        choose1.SetData(0, static_cast<int>(cells.size()) - 1);
        // Relies on CirclePick giving each index once per round, so the line keeps its five cells
        // in random order. GetPosWithCount takes the first match, so this order decides which cell
        // it returns.
        for (size_t i = 0; i < cells.size(); ++i) {
            shuffled.push_back(cells[static_cast<size_t>(choose1.CirclePick())]);
        }
        AddPosCount(shuffled, 1);
    }
}

void Binko5x5::GetPosMiddle() {
    const int k1 = choose.CirclePick();
    const int k2 = choose.CirclePick();
    sResult[2] = {11, 12, k1, k2};
    AddToResult(BinkoLine::cross1);
    AddToResult(BinkoLine::cross2);
    AddToResult(*BinkoLine::Find(k1));
    AddToResult(*BinkoLine::Find(k2));
}

void Binko5x5::AddToResult(const std::array<int, 5>& pLine) {
    for (const int cell : pLine) {
        if (Contains(sTempList, cell)) {
            continue;
        }
        // The diagonals share the centre and bring nine cells, so the left list takes one more
        // from line k1 and the remaining new cells go right.
        sResult[sResult[0].size() <= 9 ? 0 : 1].push_back(cell);
        sTempList.push_back(cell);
    }
}

bool Binko5x5::StartCalculate() {
    const int rounds = sCullLine[0];
    // Each pass lowers the number due by at least one, so this many rounds are enough.
    for (int i = 0; i < rounds && sCullLine[0] != 0; ++i) {
        const int cell = NextCount(0);
        if (cell < 0) {
            return false;
        }
        RemoveAndReUse(cell);
    }
    for (int cell = 0; cell < kGridCount; ++cell) {
        if (!Contains(sPicked, cell)) {
            sResult[0].push_back(cell);
        }
    }
    return sCullLine[0] == 0;
}

int Binko5x5::NextCount(int t) {
    int& due = sCullLine[static_cast<size_t>(t)];
    // No cell lies on more than four lines (the centre: row, column and both diagonals), so a
    // wanted count of 5 finds nothing and falls back to the list below.
    const int limit = std::min(due, 5);
    const int wanted = limit > 1 ? engine::Random::Global().Range(1, limit) : 1;
    int used = wanted;
    int cell = GetPosWithCount(wanted);
    for (const int count : {3, 2, 1}) {
        if (cell >= 0) {
            break;
        }
        cell = GetPosWithCount(count);
        used = count;
    }
    // A cell that would break more lines than are due would leave the card short of its lines (and the
    // count of lines due below 0): take the cheapest cell that fits instead.
    if (cell >= 0 && used > due) {
        // On a full card with 2 due and 1 wanted, no cell is on a single line, so the fallback
        // finds a diagonal cell on 3; that exceeds 2, and this search settles for a cell on 2.
        cell = -1;
        for (int count = 1; count <= std::min(due, 4) && cell < 0; ++count) {
            cell = GetPosWithCount(count);
            used = count;
        }
    }
    if (cell < 0) {
        return -1;
    }
    if (t == 0) {
        sPicked.push_back(cell);
    }
    due -= used;
    return cell;
}

void Binko5x5::AddPosCount(const std::vector<int>& pLine, int pDelta) {
    for (const int cell : pLine) {
        sPosUseCount[static_cast<size_t>(cell)] += pDelta;
    }
}

void Binko5x5::RemoveAndReUse(int pCell) {
    if (pCell < 0) {
        return;
    }
    for (auto it = sAllLine.begin(); it != sAllLine.end();) {
        if (Contains(it->second, pCell)) {
            // Lowered while the line still exists, since erase destroys the list this call reads.
            AddPosCount(it->second, -1);
            it = sAllLine.erase(it);
        } else {
            ++it;
        }
    }
}

int Binko5x5::GetPosWithCount(int pCount) {
    // A fresh round of twelve draws is meant to visit each line id once in random order; ids
    // already erased are skipped.
    choose1.SetData(1, BinkoLine::kTotalLine);
    for (int draw = 0; draw < BinkoLine::kTotalLine; ++draw) {
        const auto it = sAllLine.find(choose1.CirclePick());
        if (it == sAllLine.end()) {
            continue;
        }
        for (const int cell : it->second) {
            if (sPosUseCount[static_cast<size_t>(cell)] == pCount) {
                return cell;
            }
        }
    }
    return -1;
}

bool Binko5x5::SplitResult() {
    const int rounds = sCullLine[1];
    for (int i = 0; i < rounds && sCullLine[1] != 0; ++i) {
        const int cell = NextCount(1);
        if (cell < 0) {
            return false;
        }
        RemoveAndReUse(cell);
        // The cell sat on a complete line, so it is marked and still in the left list; moving it
        // keeps the two lists disjoint.
        if (const auto it = std::find(sResult[0].begin(), sResult[0].end(), cell); it != sResult[0].end()) {
            sResult[0].erase(it);
        }
        sResult[1].push_back(cell);
    }
    return sCullLine[1] == 0;
}

void Binko5x5::CollectHit() {
    for (const auto& entry : sAllLine) {
        sResult[2].push_back(entry.first);
    }
}

} // namespace Corvane::Kit
