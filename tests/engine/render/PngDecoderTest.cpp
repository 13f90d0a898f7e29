/*
 * Encodes small pictures to PNG in memory and decodes them again, then feeds the decoder damaged
 * or oversized data. Good data must come out as four bytes per pixel whatever the source format;
 * bad data must give no image and exactly one warning.
 */
#include "engine/render/PngDecoder.h"

#include "engine/base/Log.h"
#include "tests/engine/render/TestPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::PngDecoder;
using testsupport::EncodePng;

TEST(PngDecoderTest, DecodesEveryColourTypeToRgba) {
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<std::uint8_t> source;
        std::vector<std::uint8_t> rgba;
    };
    // Expected bytes follow two rules: a format without alpha gets 255, and a gray sample is
    // repeated for red, green and blue. Gray 0 thus becomes 0, 0, 0, 255.
    const std::vector<Case> cases = {
        {"rgba",
         PNG_FORMAT_RGBA,
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40},
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}},
        {"rgb",
         PNG_FORMAT_RGB,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"gray",
         PNG_FORMAT_GRAY,
         {0, 255, 255, 0},
         {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<engine::RgbaImage> image =
            PngDecoder::Decode(EncodePng(2, 2, c.format, c.source));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(image->pixels, c.rgba);
    }
}

TEST(PngDecoderTest, RefusesMalformedDataWithALogLine) {
    std::vector<std::string> lines;
    // Keeps warnings only, so log lines of other levels do not disturb the count of one per case.
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) {
            lines.emplace_back(line);
        }
    });
    const std::vector<std::uint8_t> valid =
        EncodePng(4, 4, PNG_FORMAT_RGBA, std::vector<std::uint8_t>(64, 7));
    std::vector<std::uint8_t> corrupted = valid;
    const std::string_view idat("IDAT");
    const auto chunk = std::search(corrupted.begin(), corrupted.end(), idat.begin(), idat.end());
    ASSERT_NE(chunk, corrupted.end());
    // The search stops at the chunk's four-letter type, so offset 6 is the third byte of its data.
    chunk[6] ^= 0xFF; // inside the compressed pixels: the chunk's checksum no longer matches
    // One pixel over the limit in width and only one row high, so the picture is well formed and
    // just its side is refused.
    const std::vector<std::uint8_t> tooWide = EncodePng(PngDecoder::kMaxSide + 1, 1, PNG_FORMAT_GRAY,
                                                        std::vector<std::uint8_t>(PngDecoder::kMaxSide + 1));

    // A PNG signature is 8 bytes long, so the third case has no chunk at all. Cutting 20 bytes
    // removes the 12-byte end chunk and 8 bytes before it.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"signature only", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 8)},
        {"truncated",
         std::vector<std::uint8_t>(valid.begin(), valid.begin() + static_cast<long>(valid.size()) - 20)},
        {"corrupted", corrupted},
        {"too wide", tooWide},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Without this, a warning from the previous case would be counted again.
        lines.clear();
        EXPECT_FALSE(PngDecoder::Decode(bytes).has_value());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("PNG decode failed: ")) << lines[0];
    }
    engine::Log::RemoveListener(listener);
}

} // namespace
