/*
 * Generates bingo cards from fixed seeds and checks them against the line table instead of
 * trusting the generator's own list of lines. Generate seeds the global random source, calls
 * GetPos and rejects cells that are out of range or repeated. CompleteLines then works out which
 * lines the marks fill, and the tests compare that with the requested counts and the reported ids.
 */
#include "game/slots/Binko5x5.h"
#include "engine/base/Random.h"
#include "game/slots/BinkoLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using Corvane::Kit::Binko5x5;
using Corvane::Kit::BinkoLine;

namespace {

/// The ids of the lines whose five cells are all in `marked`.
std::set<int> CompleteLines(const std::set<int>& marked) {
    std::set<int> lines;
    for (const auto& [id, cells] : BinkoLine::allLine) {
        if (std::all_of(cells.begin(), cells.end(), [&](int cell) { return marked.contains(cell); })) {
            lines.insert(id);
        }
    }
    return lines;
}

/// Complete lines holding at least one cell of `cells`.
int LinesTouched(const std::set<int>& complete, const std::vector<int>& cells) {
    // A line counts once however many of the cells lie on it, so the result is a number of lines,
    // not of hits.
    int count = 0;
    for (const int id : complete) {
        const BinkoLine::Line& line = *BinkoLine::Find(id);
        if (std::any_of(cells.begin(), cells.end(),
                        [&](int cell) { return std::find(line.begin(), line.end(), cell) != line.end(); })) {
            ++count;
        }
    }
    return count;
}

// The first list in result holds the cells of the left share, the second those of the right share
// and the third the ids of the completed lines. The sets marked and complete are worked out from
// the first two lists.
struct Card {
    std::set<int> marked;
    std::set<int> complete;
    std::vector<std::vector<int>> result;
};

Card Generate(int left, int right, uint64_t seed) {
    engine::Random::Global().Seed(seed);
    Card card;
    card.result = Binko5x5::GetPos(left, right);
    for (const int list : {0, 1}) {
        for (const int cell : card.result[static_cast<size_t>(list)]) {
            EXPECT_GE(cell, 0);
            EXPECT_LT(cell, Binko5x5::kGridCount);
            // One set serves both lists, so a cell given to both shares fails just like one
            // repeated within a share.
            EXPECT_TRUE(card.marked.insert(cell).second) << "cell " << cell << " marked twice";
        }
    }
    card.complete = CompleteLines(card.marked);
    return card;
}

} // namespace

TEST(BinkoLineTest, TwelveLinesOfFiveCellsEachCellOnItsRowAndColumn) {
    std::set<int> ids;
    for (const auto& [id, cells] : BinkoLine::allLine) {
        ids.insert(id);
        for (const int cell : cells) {
            // Ids 1 to 5 are rows and 6 to 10 columns. Row id 3 holds cells 10 to 14, each giving
            // 2 when divided by 5; column id 8 holds cell 17, whose remainder is 2. The diagonals,
            // 11 and 12, are checked after the loop.
            if (id <= 5) {
                EXPECT_EQ(cell / 5, id - 1);
            } else if (id <= 10) {
                EXPECT_EQ(cell % 5, id - 6);
            }
        }
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(BinkoLine::kTotalLine));
    EXPECT_EQ(CompleteLines({0, 6, 12, 18, 24}), std::set<int>{11});
    EXPECT_EQ(CompleteLines({4, 8, 12, 16, 20}), std::set<int>{12});
}

// Every split of every total the card can show, over many seeds: the marked cells complete exactly the
// lines it names, as many as were asked for, and the right share's cells lie on exactly its lines. A step
// that broke more lines than were still due used to leave cards short of their lines.
TEST(Binko5x5Test, EveryCardCompletesExactlyTheRequestedLines) {
    struct Case {
        int left;
        int right;
    };
    // A total of 4 has its own test below, and 11 is left out because no card can complete exactly
    // 11 lines.
    const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {2, 0},  {1, 2}, {5, 0},  {3, 2},  {0, 6}, {7, 0},
                          {4, 4}, {9, 0}, {2, 7}, {10, 0}, {5, 5}, {0, 10}, {12, 0}, {6, 6}, {0, 12}};
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            const Card card = Generate(c.left, c.right, seed);
            const std::string where =
                std::to_string(c.left) + "+" + std::to_string(c.right) + " seed " + std::to_string(seed);
            ASSERT_EQ(card.complete.size(), static_cast<size_t>(c.left + c.right)) << where;
            ASSERT_EQ(std::set<int>(card.result[2].begin(), card.result[2].end()), card.complete) << where;
            // The set comparison above would hide an id listed twice; the size check does not.
            ASSERT_EQ(card.result[2].size(), card.complete.size()) << where;
            // For 3+2 the right share's cells may touch only two of the five complete lines, so no
            // right cell lies on a line belonging to the left alone.
            ASSERT_EQ(LinesTouched(card.complete, card.result[1]), c.right) << where;
        }
    }
}

TEST(Binko5x5Test, NoLinesLeavesOnlyUnpickedCellsMarked) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        const Card card = Generate(0, 0, seed);
        EXPECT_TRUE(card.result[2].empty());
        EXPECT_TRUE(card.result[1].empty());
        EXPECT_TRUE(std::is_sorted(card.result[0].begin(), card.result[0].end()));
        // A full card would complete all twelve lines, so at least one cell must stay open.
        EXPECT_LT(card.result[0].size(), 25u);
    }
}

TEST(Binko5x5Test, TwelveAndElevenMarkTheWholeCard) {
    // Every cell lies on a row and a column, so one open cell breaks at least two lines. Eleven
    // complete lines therefore force the twelfth, and both totals give 25 cells and 12 lines.
    for (const int total : {12, 11}) {
        const Card card = Generate(total, 0, 7);
        EXPECT_EQ(card.result[0].size(), 25u) << total;
        EXPECT_EQ(card.complete.size(), 12u) << total;
        EXPECT_EQ(card.result[2].size(), 12u) << total;
    }
}

TEST(Binko5x5Test, FourLinesAreBothDiagonalsAndTwoStraightLinesSplitAfterTenCells) {
    std::set<std::set<int>> straight;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        const Card card = Generate(2, 2, seed);
        ASSERT_EQ(card.result[2].size(), 4u);
        EXPECT_EQ(card.result[2][0], 11);
        EXPECT_EQ(card.result[2][1], 12);
        const int k1 = card.result[2][2];
        const int k2 = card.result[2][3];
        EXPECT_NE(k1, k2);
        EXPECT_TRUE(k1 >= 1 && k1 <= 10 && k2 >= 1 && k2 <= 10);
        EXPECT_EQ(card.complete, std::set<int>(card.result[2].begin(), card.result[2].end()));
        // The diagonals cover 9 cells, as they share the centre. Row 1 with column id 7 adds 5
        // more, making 14, and the middle row with the middle column adds 8, making 17. With 10
        // cells on the left, 4 to 7 remain for the right.
        EXPECT_EQ(card.result[0].size(), 10u);
        EXPECT_GE(card.result[1].size(), 4u);
        EXPECT_LE(card.result[1].size(), 7u);
        // Storing each pair as a set ignores its order, so the same two lines swapped do not pass
        // for a different draw.
        straight.insert({k1, k2});
    }
    EXPECT_GT(straight.size(), 1u) << "the straight lines are drawn at random";
}

TEST(Binko5x5Test, CountsOutsideTheCardAreClampedToIt) {
    // The -3 becomes 0 and the 20 becomes 12, so the right share alone has to touch every line.
    const Card card = Generate(-3, 20, 3);
    EXPECT_EQ(card.complete.size(), 12u);
    EXPECT_EQ(LinesTouched(card.complete, card.result[1]), 12);
}

TEST(Binko5x5Test, SameSeedSameCard) {
    const Card first = Generate(3, 2, 42);
    const Card second = Generate(3, 2, 42);
    // The lists are compared as they stand, so the order of the cells must repeat as well.
    EXPECT_EQ(first.result, second.result);
}
