#include "game/state/DownData.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

struct LookupCase {
    const char* text;
    int id;
    const char* column;
    const char* expected;
};

TEST(DownDataTest, LooksUpCellsByRowIdAndColumnName) {
    const LookupCase cases[] = {
        {"id,a,b\n1,x\n", 1, "b", ""}, // a row shorter than the header
        {"id,a,b\n1,x\n", 1, "a", "x"},
        {"id,v\n0,5\n0,7\n", 0, "v", "5"},       // the first of two rows with one id
        {"id,v\r\n0,5\r\n1,6\r\n", 1, "v", "6"}, // CR LF leaves no CR in the last cell
        {"id,v\n0,5", 0, "v", "5"},              // no final line break
        {"id,a,b\n0,,z\n", 0, "a", ""},          // empty cells are cells
        {"id,a,b\n0,,z\n", 0, "b", "z"},
        {"id,v\n0, 5 \n", 0, "v", " 5 "}, // no trimming
        {"id,v\n0,5\n", 2, "v", ""},      // missing row
        {"id,v\n0,5\n", 0, "w", ""},      // missing column
        {"id,v\n0,5\n", 0, "id", ""},     // column 0 holds the id, not a value
        {"id,v\n00,5\n", 0, "v", ""},     // ids compare as text
        {"id,v\n", 0, "v", ""},           // header only
        {"", 0, "v", ""},
        {"\xEF\xBB\xBFid,v\n0,5\n", 0, "v", "5"},
        {"id,v,v\n0,1,2\n", 0, "v", "1"}, // the leftmost of two equal names
        {"id,v\n-1,9\n", -1, "v", "9"},
    };
    for (const LookupCase& c : cases) {
        DownData table;
        table.Parse(c.text);
        EXPECT_EQ(table.GetDataByIdAndName(c.id, c.column), c.expected)
            << "table \"" << c.text << "\" id " << c.id << " column " << c.column;
    }
}

TEST(DownDataTest, ParseReplacesTheTableAndAFinalLineBreakAddsNoRow) {
    DownData table;
    table.Parse("id,v\n0,5\n1,6\n");
    EXPECT_EQ(table.Array.size(), 3u);
    table.Parse("id,w\r\n0,7\r\n");
    ASSERT_EQ(table.Array.size(), 2u);
    EXPECT_EQ(table.Array[0], (std::vector<std::string>{"id", "w"}));
    EXPECT_EQ(table.GetDataByIdAndName(0, "v"), "");
    EXPECT_EQ(table.GetDataByIdAndName(0, "w"), "7");
    EXPECT_TRUE(table.HasColumn("w"));
    EXPECT_FALSE(table.HasColumn("id"));
}

TEST(DownDataTest, UnreadableIntegerCellsWarnAndGiveTheFallback) {
    DownData table;
    table.dataName = "slot";
    table.Parse("id,n\n0,42\n1,-3\n2,\n3,abc\n4, 5\n5,5a\n6,99999999999\n7,+5\n");
    testsupport::LogCapture log;
    EXPECT_EQ(table.GetIntByIdAndName(0, "n", -1), 42);
    EXPECT_EQ(table.GetIntByIdAndName(1, "n", -1), -3);
    EXPECT_TRUE(log.Warnings().empty());

    for (int row = 2; row <= 7; ++row) {
        EXPECT_EQ(table.GetIntByIdAndName(row, "n", -1), -1) << "row " << row;
    }
    EXPECT_EQ(table.GetIntByIdAndName(9, "n", 7), 7) << "a missing row";
    EXPECT_EQ(table.GetIntByIdAndName(0, "missing"), 0) << "a missing column, default fallback";

    const std::vector<std::string> warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 8u);
    EXPECT_EQ(warnings[1], "table \"slot\" row 3 column \"n\": \"abc\" is not an integer; using -1");
    EXPECT_EQ(warnings[7], "table \"slot\" row 0 column \"missing\": \"\" is not an integer; using 0");
}

} // namespace
