/*
 * Checks how a table schema matches a column name and row to an entry, and how it reads a cell
 * through that entry. The first test only looks entries up in the slot, wheel and config schemas.
 * The second parses a small table and follows each read to its value and its warning, with a fresh
 * log capture per case so that a warning belongs to one read only.
 */
#include "game/state/TableSchema.h"

#include "game/state/DownData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TableSchemaTest, FindsTheEntryOfANumberedColumnByItsRow) {
    struct Case {
        const char* column;
        int row;
        // The entry's stem and fallback; nullptr when no entry describes the cell.
        const char* name;
        int fallback;
    };
    // The row is part of the key: slotCount2 has an entry with fallback -1 at row 0, another with
    // fallback 0 at row 1, and none at row 2. A stem that expects a number matches neither without
    // one nor with a letter in its place.
    const std::vector<Case> cases = {
        {"slotCount2", 0, "slotCount", -1},
        {"slotCount2", 1, "slotCount", 0},
        {"slotCount2", 2, nullptr, 0},
        {"slotCount", 0, nullptr, 0},
        {"slotCountX", 0, nullptr, 0},
        // A count column shares its stem's first letters but is a column of its own.
        {"luckyCount", 0, "luckyCount", 0},
        {"lucky11", 1, "lucky", 0},
        {"luckyBall", 0, "luckyBall", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " row " + std::to_string(c.row));
        const TableSchema::Column* entry = TableSchema::Slot().Find(c.column, c.row);
        if (c.name == nullptr) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        // Ends the whole test on a missing entry, since the next lines dereference it.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->fallback, c.fallback);
    }
    // Rows of a list counted by another column are all described.
    ASSERT_NE(TableSchema::Wheel().Find("dollarScale3", 40), nullptr);
    EXPECT_EQ(TableSchema::Config().Find("slotReward", 2), nullptr) << "two slot prizes, rows 0 and 1";
}

TEST(TableSchemaTest, ReadIntGivesTheCellOrTheFallbackWithOneWarning) {
    DownData table;
    table.dataName = "zodiac";
    // Row 0 is the first line below the header, so its star count is 5. Row 7 does not exist here
    // and reads as an empty cell.
    table.Parse("id,zodiacStarCount,zodiacRewardType\n0,5,2\n1,0,3\n2,x,-1\n");
    const TableSchema& schema = TableSchema::Zodiac();
    struct Case {
        const char* column;
        int row;
        int expected;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"zodiacStarCount", 0, 5, nullptr},
        {"zodiacRewardType", 0, 2, nullptr},
        {"zodiacStarCount", 1, 1, "table \"zodiac\" row 1 column \"zodiacStarCount\": 0 is below 1; using 1"},
        {"zodiacStarCount", 2, 1,
         "table \"zodiac\" row 2 column \"zodiacStarCount\": \"x\" is not an integer; using 1"},
        {"zodiacRewardType", 1, 0,
         "table \"zodiac\" row 1 column \"zodiacRewardType\": 3 is not a prize kind (0 lottery, 1 dollars, 2 "
         "GC); using 0"},
        {"zodiacRewardType", 2, 0,
         "table \"zodiac\" row 2 column \"zodiacRewardType\": -1 is below 0; using 0"},
        {"zodiacRewardType", 7, 0,
         "table \"zodiac\" row 7 column \"zodiacRewardType\": \"\" is not an integer; "
         "using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " row " + std::to_string(c.row));
        testsupport::LogCapture log;
        EXPECT_EQ(schema.ReadInt(&table, c.column, c.row), c.expected);
        const std::vector<std::string> expected =
            c.warning != nullptr ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
        // Comparing the full list also catches a second warning for the same cell.
        EXPECT_EQ(log.Warnings(), expected);
    }

    testsupport::LogCapture log;
    // Without a table the star count still gets its fallback 1, while a count reads as 0 so that
    // loops over it do nothing.
    EXPECT_EQ(schema.ReadInt(nullptr, "zodiacStarCount", 0), 1);
    EXPECT_EQ(schema.ReadCount(nullptr, "zodiacGroupCount"), 0);
    EXPECT_TRUE(log.Warnings().empty()) << "the caller reports a missing table once";
}
