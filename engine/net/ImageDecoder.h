#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// A decoded picture: rows top to bottom, 4 bytes per pixel in the order R, G, B, A (straight alpha).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Turns image files from outside (downloads) into pixels.
class ImageDecoder {
public:
    /// Largest width or height accepted, in pixels; bigger pictures are refused before memory is taken.
    static constexpr int kMaxSide = 8192;

    /// Decodes a PNG of any colour type and bit depth to 8-bit RGBA. Malformed, truncated or oversized
    /// data gives nothing and a warning line in the log.
    static std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes);
};

} // namespace engine
