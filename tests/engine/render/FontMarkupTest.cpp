/*
 * Checks how marked-up text is cut into runs: a new run begins wherever a tag changes the style,
 * and each run carries the full style in force at that point.
 */
#include "engine/render/FontMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(FontMarkupTest, RunsCarryTheStyleOfTheirEnclosingTags) {
    const std::vector<FontRun> runs = FontMarkup::Parse(
        "<color=red>a<b><color=#00FF00>b</color></b>c</color>\n<size=40><i>d</size>e", 20, true);
    struct Expected {
        std::u32string text;
        float size;
        bool bold;
        bool italic;
        std::string color;
        bool endsLine;
    };
    // A newline gives a run of its own with empty text and endsLine set. The italic tag is never
    // closed, so it still holds for "e", while the size falls back from 40 to 20.
    const std::vector<Expected> expected = {
        {U"a", 20, false, false, "red", false}, {U"b", 20, true, false, "#00FF00", false},
        {U"c", 20, false, false, "red", false}, {U"", 20, false, false, "", true},
        {U"d", 40, false, true, "", false},     {U"e", 20, false, true, "", false},
    };
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].size, expected[i].size);
        EXPECT_EQ(runs[i].bold, expected[i].bold);
        EXPECT_EQ(runs[i].italic, expected[i].italic);
        EXPECT_EQ(runs[i].color, expected[i].color);
        EXPECT_EQ(runs[i].endsLine, expected[i].endsLine);
    }
    // Unmatched closing tags are tags all the same and leave the outer size alone.
    const std::vector<FontRun> stray = FontMarkup::Parse("</size></color>x", 20, true);
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].size, 20);
    // With rich text off the tags are ordinary characters and stay in the run's text.
    EXPECT_EQ(FontMarkup::Parse("<b>x</b>", 20, false)[0].text, U"<b>x</b>");
}
