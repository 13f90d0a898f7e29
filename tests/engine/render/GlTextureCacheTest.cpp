#include "engine/render/detail/GlTextureCache.h"

#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using namespace engine;

namespace {

using Rgba = std::array<uint8_t, 4>;

std::vector<uint8_t> Filled(int width, int height, Rgba colour) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
    return pixels;
}

/// The first pixel the GPU holds for the texture.
Rgba FirstPixel(const GlTexture& texture) {
    std::vector<uint8_t> pixels(static_cast<size_t>(texture.Width()) * texture.Height() * 4);
    texture.Bind(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

} // namespace

// A video's frame buffers are rewritten in place and marked by their revision: each change is uploaded
// once, into the texture the picture already has; a picture nobody holds gives its texture back.
TEST(GlTextureCacheTest, APictureRewrittenInPlaceIsUploadedOncePerRevisionIntoItsTexture) {
    testsupport::GlTestContext gl(8, 8);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    GlTextureCache cache;
    cache.Create();

    auto frame = std::make_shared<RgbaImage>(RgbaImage{4, 2, Filled(4, 2, kRed)});
    const GlTexture* texture = cache.Find(frame).texture;
    ASSERT_NE(texture, nullptr);
    const GLuint id = texture->Id();
    EXPECT_EQ(FirstPixel(*texture), kRed);

    // Same revision: what the GPU has is taken as current.
    frame->pixels = Filled(4, 2, kBlue);
    EXPECT_EQ(cache.Find(frame).texture, texture);
    EXPECT_EQ(FirstPixel(*texture), kRed);

    ++frame->revision;
    EXPECT_EQ(cache.Find(frame).texture, texture);
    EXPECT_EQ(texture->Id(), id);
    EXPECT_EQ(FirstPixel(*texture), kBlue);

    // Rewritten at another size, it still keeps its texture.
    *frame = RgbaImage{2, 2, Filled(2, 2, kRed), frame->revision + 1};
    EXPECT_EQ(cache.Find(frame).texture, texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(FirstPixel(*texture), kRed);

    // An inconsistent revision fails once and draws as plain colour until it is rewritten properly.
    frame->pixels.pop_back();
    ++frame->revision;
    EXPECT_TRUE(cache.Find(frame).failedNow);
    EXPECT_FALSE(cache.Find(frame).failedNow);
    EXPECT_EQ(cache.Find(frame).texture, nullptr);
    frame->pixels = Filled(2, 2, kBlue);
    ++frame->revision;
    texture = cache.Find(frame).texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(FirstPixel(*texture), kBlue);

    const GLuint last = texture->Id();
    frame.reset();
    cache.DropUnused();
    EXPECT_FALSE(glIsTexture(last));
}
