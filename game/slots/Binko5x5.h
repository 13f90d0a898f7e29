#pragma once

#include "framework/core/NumberChoose.h"

#include <array>
#include <map>
#include <vector>

namespace Corvane::Kit {

/// Generates the result of a five-by-five bingo card: which cells are marked so that exactly the
/// requested number of the card's twelve lines (BinkoLine) is complete, and which marked cells belong to
/// the right share of those lines. Draws come from engine::Random::Global(), so a seeded run repeats.
/// All state is static: main thread only.
class Binko5x5 {
public:
    static constexpr int kGridCount = 25;

    /// A card with pHitCount1 + pHitCount2 complete lines (0 … 12; 11 cannot be made with one cell
    /// unmarked and gives 12): [0] the marked cells of the left share, [1] those of the right share (each
    /// on one of pHitCount2 complete lines), [2] the ids of the complete lines. A total of 4 is two
    /// diagonals and two straight lines, split by cell count instead. The lists are the class's own and
    /// are overwritten by the next call.
    static const std::vector<std::vector<int>>& GetPos(int pHitCount1, int pHitCount2);

private:
    /// One try at the card; false when its random choices ran into a card they cannot finish exactly.
    static bool TryGetPos();
    static void ResetData(int pLeftHitCount, int pRightHitCount);
    static void GetPosMiddle();
    static void AddToResult(const std::array<int, 5>& pLine);
    static bool StartCalculate();
    /// A cell that breaks (t = 0) or splits off (t = 1) some of the lines still due, never more than are
    /// due; -1 when no cell on a remaining line can do that.
    static int NextCount(int t);
    static void AddPosCount(const std::vector<int>& pLine, int pDelta);
    static void RemoveAndReUse(int pCell);
    static int GetPosWithCount(int pCount);
    static bool SplitResult();
    static void CollectHit();

    static inline std::map<int, std::vector<int>> sAllLine;
    static inline std::array<int, kGridCount> sPosUseCount{};
    static inline std::array<int, 2> sCullLine{};
    static inline std::vector<std::vector<int>> sResult{{}, {}, {}};
    static inline std::vector<int> sPicked;
    static inline NumberChoose choose;
    static inline NumberChoose choose1;
    static inline std::vector<int> sTempList;
    static inline int sTotalHitCount = 0;
    static inline int sLeftHitCount = 0;
    static inline int sRightHitCount = 0;
};

} // namespace Corvane::Kit
