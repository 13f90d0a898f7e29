/*
 * Checks how AdAllData::Parse turns a JSON text into a list of adverts, and how each advert
 * derives the names of its cached files. Three outcomes are kept apart: a text of the wrong shape
 * gives no list, a bad entry is dropped with a warning while the rest stay, and a missing list is
 * simply empty.
 */
#include "framework/sdk/AdAllData.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::Internal::AdAllData;
using Corvane::Internal::AdUrlData;

namespace {

std::vector<std::string> Ids(const AdAllData& pList) {
    std::vector<std::string> ids;
    for (const AdUrlData& ad : pList.allAds) {
        ids.push_back(ad.id);
    }
    return ids;
}

// Keys may come in any order and unknown ones, such as "version" and "extra", are passed over. A
// file name is what follows the last slash, without query and fragment:
// ".../a_icon.png?size=72#top" gives "a_icon.png". Entry "b" stays although its url is unusable.
TEST(AdAllDataTest, ReadsEntriesByNameAndNamesTheirCachedFiles) {
    const std::optional<AdAllData> list = AdAllData::Parse(R"({"version": 2, "allAds": [
        {"target": "https://example.com/a", "icon": "http://h/ads/i/a_icon.png?size=72#top", "id": "a",
         "url": "http://h/ads/v/a.mp4", "extra": 1},
        {"id": "b", "icon": "b.png", "url": 5}]})");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(Ids(*list), (std::vector<std::string>{"a", "b"}));
    const AdUrlData& a = list->allAds[0];
    EXPECT_EQ(a.url, "http://h/ads/v/a.mp4");
    EXPECT_EQ(a.target, "https://example.com/a");
    EXPECT_EQ(a.VideoFileName(), "a.mp4");
    EXPECT_EQ(a.IconFileName(), "a_icon.png");
    // A field of another type reads as "", as a missing one does.
    EXPECT_EQ(list->allAds[1].url, "");
    EXPECT_EQ(list->allAds[1].target, "");
    EXPECT_EQ(list->allAds[1].IconFileName(), "b.png");
}

TEST(AdAllDataTest, EntriesWhoseFilesWouldLeaveTheCacheAreDropped) {
    struct Case {
        const char* name;
        const char* entry;
    };
    // The id and the icon's file name must each be a plain name: not empty, not "." or "..", and
    // without a separator of either kind.
    const std::vector<Case> dropped = {
        {"id climbs up", R"({"id": "../../outside", "icon": "http://h/i.png"})"},
        {"id is a path", R"({"id": "sub/a", "icon": "http://h/i.png"})"},
        {"id with a backslash", R"({"id": "sub\\a", "icon": "http://h/i.png"})"},
        {"id is dot", R"({"id": ".", "icon": "http://h/i.png"})"},
        {"id is dot dot", R"({"id": "..", "icon": "http://h/i.png"})"},
        {"id is empty", R"({"id": "", "icon": "http://h/i.png"})"},
        {"id is missing", R"({"icon": "http://h/i.png"})"},
        {"id is not a text", R"({"id": 7, "icon": "http://h/i.png"})"},
        {"icon ends in a folder", R"({"id": "a", "icon": "http://h/icons/"})"},
        {"icon ends in dot dot", R"({"id": "a", "icon": "http://h/icons/..?x=1"})"},
        {"icon with a backslash", R"({"id": "a", "icon": "http://h/icons/..\\..\\x.png"})"},
        {"icon is missing", R"({"id": "a"})"},
        {"not an object", R"("a")"},
    };
    for (const Case& c : dropped) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        // The bad entry comes first, so finding "kept" shows that reading goes on after a drop.
        // The slashes in its query show that the query is cut off before the last slash is sought;
        // otherwise the name would be "b".
        const std::string text = std::string(R"({"allAds": [)") + c.entry +
                                 R"(, {"id": "kept", "icon": "http://h/k.png?p=/a/b"}]})";
        const std::optional<AdAllData> list = AdAllData::Parse(text);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(Ids(*list), std::vector<std::string>{"kept"});
        EXPECT_EQ(list->allAds[0].IconFileName(), "k.png") << "the query is not part of the name";
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
}

TEST(AdAllDataTest, ATextThatIsNotAListFailsAndAMissingListIsEmpty) {
    for (const char* text :
         {"", "<html>not found</html>", "[]", R"({"allAds": {"id": "a"}})", "{\"allAds\": ["}) {
        SCOPED_TRACE(text);
        testsupport::LogCapture log;
        EXPECT_FALSE(AdAllData::Parse(text).has_value());
        EXPECT_FALSE(log.Warnings().empty());
    }
    // An object without "allAds" is a valid answer with no adverts, so the result holds a value,
    // unlike the texts above.
    const std::optional<AdAllData> none = AdAllData::Parse(R"({"other": 1})");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->allAds.empty());
}

} // namespace
