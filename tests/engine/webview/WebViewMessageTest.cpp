/*
 * Pins down how WebViewMessage::Parse turns an address sent by a page into a path, decoded
 * arguments and the address of the sending page. Text that does not fit gives an empty optional
 * and one warning, whose wording and length are checked as well because it quotes text from
 * outside.
 */
#include "engine/webview/WebView.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using engine::WebViewMessage;

namespace {

struct ParseCase {
    std::string text;
    std::string path;
    std::map<std::string, std::string> args;
};

TEST(WebViewMessageTest, ReadsPathAndArgumentsDecodedOnce) {
    // The scheme matches in any case and one trailing slash is dropped. In a=1&&b&c=&a=2#ignored=1
    // the empty pair is skipped, b and c become empty strings, the later a wins with 2, and the
    // fragment is cut off. Only the first = splits a pair, so v=a=b gives v the value a=b.
    const ParseCase cases[] = {
        {"velmoor://updateAssets?values=%5B1%5D", "updateAssets", {{"values", "[1]"}}},
        {"velmoor://webClose", "webClose", {}},
        {"velmoor://webClose/", "webClose", {}},
        {"VELMOOR://webClose?", "webClose", {}},
        // Decoded once only: %2541 stays %41; '+' is no space.
        {"velmoor://openUrl?url=http%3A%2F%2Fa.test%2F%3Fq%3D1%2B2%2541&b=x+y",
         "openUrl",
         {{"url", "http://a.test/?q=1+2%41"}, {"b", "x+y"}}},
        {"velmoor://p?a=1&&b&c=&a=2#ignored=1", "p", {{"a", "2"}, {"b", ""}, {"c", ""}}},
        {"velmoor://p?v=a=b", "p", {{"v", "a=b"}}},
        {"velmoor://with%20space?k%31=%E4%BD%A0", "with space", {{"k1", "\xE4\xBD\xA0"}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<WebViewMessage> message = WebViewMessage::Parse(c.text, "https://page.test/a");
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->path, c.path);
        EXPECT_EQ(message->args, c.args);
        EXPECT_EQ(message->pageUrl, "https://page.test/a");
    }
}

TEST(WebViewMessageTest, DropsMalformedTextWithALogLine) {
    const std::string cases[] = {
        "",
        "hello",
        "https://page.test/updateAssets?values=1",
        "velmoor:updateAssets?values=1",
        "velmoor://",
        "velmoor://?values=1",
        "velmoor:///",
        "velmoor://updateAssets?values=%5",
        "velmoor://updateAssets?values=%zz1",
        "velmoor://bad%G0path",
        "velmoor://updateAssets?=1",
        "velmoorx://updateAssets",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // A new capture for each text makes the count below mean one warning per text.
        testsupport::LogCapture log;
        EXPECT_FALSE(WebViewMessage::Parse(text, "https://page.test/").has_value());
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find("dropping a web page's message"), std::string::npos);
    }
}

TEST(WebViewMessageTest, LogLineShowsOutsideTextSafely) {
    testsupport::LogCapture log;
    // The line break has to come out as ? so that a page cannot start a log line of its own, and
    // the 200 x are cut to keep the whole line under 200 characters.
    EXPECT_FALSE(WebViewMessage::Parse("evil\n[error] forged line" + std::string(200, 'x'), "").has_value());
    ASSERT_EQ(log.Warnings().size(), 1u);
    const std::string line = log.Warnings()[0];
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("evil?[error]"), std::string::npos);
    EXPECT_LT(line.size(), 200u);
}

} // namespace
