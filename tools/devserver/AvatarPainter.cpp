/*
 * Paints an avatar pixel by pixel into a transparent RGBA image and encodes it as PNG. For each
 * pixel the distance from the centre decides how much of the lit fill and of the gold ring covers
 * it, and the initial is laid over both at the end. All layers go through the same blending step,
 * so soft edges come from fractional coverage. The font is loaded once in the constructor, and
 * without it the letter step is skipped.
 */
#include "tools/devserver/AvatarPainter.h"

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/RgbaImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

namespace devserver {
namespace {

// Channels run from 0 to 255 but are kept as doubles, so that lighting and blending round only
// when a pixel is stored.
struct Rgb {
    double r;
    double g;
    double b;
};

// One colour and initial per avatar, in the order of the avatar numbers (the seeded notices name Mia, Leo,
// Ava and Kai with avatars 1 to 4).
struct Face {
    Rgb colour;
    char32_t initial;
};
constexpr std::array<Face, 8> kFaces = {{
    {{107, 47, 160}, U'M'},
    {{31, 138, 138}, U'L'},
    {{176, 48, 74}, U'A'},
    {{47, 91, 192}, U'K'},
    {{46, 139, 87}, U'Z'},
    {{210, 105, 30}, U'J'},
    {{160, 48, 122}, U'I'},
    {{64, 48, 143}, U'S'},
}};
constexpr Rgb kGold = {255, 216, 74};
// In an image 64 pixels wide this leaves a margin of 2 pixels around the disc.
constexpr double kRadius = 30.0;
constexpr double kRingWidth = 3.0;
constexpr int kLetterPixels = 34;

// Lays a colour over a pixel whose channels are not premultiplied by alpha. Half-covering white
// over opaque black gives 255 * 0.5 = 127.5, stored as 128 with alpha 255; over an empty pixel the
// colour stays 255 and the alpha becomes 128.
void Blend(std::uint8_t* pixel, const Rgb& colour, double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    const double under = pixel[3] / 255.0;
    const double out = alpha + under * (1.0 - alpha);
    // Nothing above and nothing below: leaving here also avoids dividing by zero.
    if (out <= 0.0) {
        return;
    }
    const double channels[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<std::uint8_t>(
            std::lround((channels[c] * alpha + pixel[c] * under * (1.0 - alpha)) / out));
    }
    pixel[3] = static_cast<std::uint8_t>(std::lround(out * 255.0));
}

} // namespace

AvatarPainter::AvatarPainter(const std::string& fontFile) {
    std::ifstream in(fontFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tells whether the file could be opened. The iterators read from the buffer directly and do
    // not set the stream's end flag, so a file read to its end still passes.
    std::string error = in ? "" : "cannot read the file";
    if (error.empty()) {
        mFont = engine::Font::FromBytes(fontFile, std::move(bytes), error);
    }
    if (mFont == nullptr) {
        engine::Log::Warning("devserver: avatars are drawn without initials: font " + fontFile + ": " +
                             error);
    }
}

// Defined here because the header only declares Font, and deleting it through the unique_ptr needs
// the full type.
AvatarPainter::~AvatarPainter() = default;

std::vector<std::uint8_t> AvatarPainter::Paint(int index) const {
    const int count = static_cast<int>(kFaces.size());
    // Adding the count keeps the remainder from being negative: 1 gives face 0, 9 wraps to face 0,
    // and 0 gives -1 + 8 = 7.
    const Face& face = kFaces[static_cast<size_t>(((index - 1) % count + count) % count)];
    engine::RgbaImage image;
    image.width = kSize;
    image.height = kSize;
    image.pixels.assign(static_cast<size_t>(kSize * kSize * 4), 0);
    const double centre = kSize / 2.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* pixel = &image.pixels[static_cast<size_t>((y * kSize + x) * 4)];
            // Lit from the top left: the fill brightens towards there.
            const double light = 1.0 + 0.35 * std::clamp(-(dx + dy) / (2.0 * kRadius), -1.0, 1.0);
            // The light can exceed 1, and a channel of 210 times 1.35 would be 283.5, hence the
            // limit.
            const Rgb fill = {std::min(255.0, face.colour.r * light), std::min(255.0, face.colour.g * light),
                              std::min(255.0, face.colour.b * light)};
            // The fill is full up to 26.5 pixels from the centre and gone at 27.5. The ring goes
            // on top of that edge: it rises from 26.5 to 27.5, is full up to 29.5 and ends at
            // 30.5. Blend clamps values outside 0 to 1.
            Blend(pixel, fill, kRadius - kRingWidth + 0.5 - d);
            Blend(pixel, kGold, std::min(kRadius + 0.5 - d, d - (kRadius - kRingWidth) + 0.5));
        }
    }
    if (mFont != nullptr) {
        if (const auto glyph = mFont->Rasterize(face.initial, kLetterPixels); glyph && glyph->width > 0) {
            // Centres the glyph's bitmap, not its baseline or advance width.
            const int left = (kSize - glyph->width) / 2;
            const int top = (kSize - glyph->height) / 2;
            for (int gy = 0; gy < glyph->height; ++gy) {
                for (int gx = 0; gx < glyph->width; ++gx) {
                    const int x = left + gx;
                    const int y = top + gy;
                    // A glyph larger than the image gets negative offsets; its overhang is skipped
                    // so that no write lands outside the pixels.
                    if (x < 0 || y < 0 || x >= kSize || y >= kSize) {
                        continue;
                    }
                    const double coverage =
                        glyph->coverage[static_cast<size_t>(gy * glyph->width + gx)] / 255.0;
                    Blend(&image.pixels[static_cast<size_t>((y * kSize + x) * 4)], {255, 255, 255}, coverage);
                }
            }
        }
    }
    return engine::PngEncoder::Encode(image).value_or(std::vector<std::uint8_t>());
}

} // namespace devserver
