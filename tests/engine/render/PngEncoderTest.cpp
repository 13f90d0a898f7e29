/*
 * Encodes images to PNG and checks them against the decoder and against the file written to disk.
 * Images whose size and pixel count do not fit together must be refused.
 */
#include "engine/render/PngEncoder.h"
#include "engine/render/PngDecoder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using engine::PngDecoder;
using engine::PngEncoder;
using engine::RgbaImage;

TEST(PngEncoderTest, RoundTripsThroughTheDecoderAndAFile) {
    // Odd width (rows not a multiple of 4 bytes apart), top row distinct from the bottom one, partial alpha.
    RgbaImage image{3, 2, {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                           10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120}};
    const std::optional<std::vector<std::uint8_t>> bytes = PngEncoder::Encode(image);
    ASSERT_TRUE(bytes);
    const std::optional<RgbaImage> decoded = PngDecoder::Decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->pixels, image.pixels);

    testsupport::TempDir dir;
    ASSERT_TRUE(PngEncoder::WriteFile(image, dir.File("shot.png")));
    std::ifstream in(dir.File("shot.png"), std::ios::binary);
    const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // The file holds the same bytes as the in-memory encoding, so both ways share one result.
    EXPECT_EQ(stored, *bytes);
    // The folder "missing" does not exist; writing reports failure instead of creating it.
    EXPECT_FALSE(PngEncoder::WriteFile(image, dir.File("missing/shot.png")));
}

TEST(PngEncoderTest, RefusesImagesWhoseSizeAndPixelsDisagree) {
    // An empty picture is refused even though its size and pixels agree. The 2 by 2 one needs 16
    // bytes and has 12; the last has a negative width.
    const std::vector<RgbaImage> bad = {
        {0, 0, {}},
        {2, 2, std::vector<std::uint8_t>(12)},
        {-1, 4, std::vector<std::uint8_t>(16)},
    };
    for (const RgbaImage& image : bad) {
        EXPECT_FALSE(PngEncoder::Encode(image));
    }
}
