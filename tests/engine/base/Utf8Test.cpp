#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Utf8;

namespace {

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        out.push_back(Utf8::Next(text, i));
    }
    return out;
}

constexpr char32_t kBad = Utf8::kReplacement;

} // namespace

TEST(Utf8Test, DecodesWellFormedTextAndEachMalformedByteAsOneReplacement) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<char32_t> decoded;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}, true},
        {"ASCII with a NUL", std::string("a\0b", 3), {U'a', 0, U'b'}, true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2", {0xE9, 0x20AC, 0x1F3B2}, true},
        {"the edges of each length",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF},
         true},
        {"U+FFFD written out", "\xEF\xBF\xBD", {kBad}, true},
        {"a lone continuation byte",
         "a\x80"
         "b",
         {U'a', kBad, U'b'},
         false},
        {"overlong slash", "\xC0\xAF", {kBad, kBad}, false},
        {"overlong three bytes", "\xE0\x80\xAF", {kBad, kBad, kBad}, false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}, false},
        {"a surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}, false},
        {"a lead beyond F4", "\xF5\x80", {kBad, kBad}, false},
        {"cut off at the end", "ab\xE2\x82", {U'a', U'b', kBad, kBad}, false},
        {"a lead followed by ASCII",
         "\xC3"
         "A",
         {kBad, U'A'},
         false},
        {"FF and FE", "\xFF\xFE", {kBad, kBad}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Decode(c.text), c.decoded);
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid);
        EXPECT_EQ(Utf8::Length(c.text), c.decoded.size());
    }
}

TEST(Utf8Test, PrefixesAndCharacterStartsFallOnCharacterBoundaries) {
    // "a", "é" (2 bytes), "€" (3 bytes), a stray continuation byte, "🎲" (4 bytes).
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\x80\xF0\x9F\x8E\xB2";
    const std::vector<size_t> prefixes = {0, 1, 3, 6, 7, 11, 11};
    for (size_t count = 0; count < prefixes.size(); ++count) {
        EXPECT_EQ(Utf8::PrefixBytes(text, count), prefixes[count]) << count;
    }
    const std::vector<size_t> starts = {0, 1, 1, 3, 3, 3, 6, 7, 7, 7, 7, 11, 11};
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(Utf8::CharacterStart(text, i), starts[i]) << i;
    }
    EXPECT_EQ(Utf8::CharacterStart("", 0), 0u);
}
