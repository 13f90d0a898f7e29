/*
 * Checks the digest and Base64 helpers against fixed pairs of input and output, and the random
 * GUID helper against the textual form its results must have. The two table tests print the source
 * text of a case that differs, while the GUID test draws a thousand values and looks for repeats.
 */
#include "framework/core/AlgorTool.h"
#include "framework/core/RandomTool.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using Corvane::AlgorTool;
using Corvane::RandomTool;

namespace {

TEST(AlgorToolTest, Md5MatchesKnownDigests) {
    struct Case {
        std::string source;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"}, // 0x00 and 0x04 bytes keep their leading zero
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"重复添加Manager", "a5c0340372ea738c9f5f90c4497f415a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlgorTool::Md5(c.source), c.digest) << c.source;
    }
}

TEST(AlgorToolTest, EncodeBase64MatchesKnownEncodings) {
    struct Case {
        // Has to carry its own length: one case starts with a zero byte, at which a plain C string
        // would end.
        std::string source;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\x10", 3), "AP8Q"},
        {"重复添加Manager", "6YeN5aSN5re75YqgTWFuYWdlcg=="},
        // No line breaks in long output.
        {std::string(100, 'a'),
         "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"
         "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYQ=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlgorTool::EncodeBase64(c.source), c.encoded) << c.source;
    }
}

TEST(RandomToolTest, RandomGuidsAreVersionFourAndUnique) {
    const std::regex format("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string guid = RandomTool::RandomGUID();
        // Stops at the first malformed value, so a broken format gives one failure and not up to a
        // thousand.
        ASSERT_TRUE(std::regex_match(guid, format)) << guid;
        seen.insert(guid);
    }
    // The set drops repeats, so its size falls below 1000 as soon as two draws agree.
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
