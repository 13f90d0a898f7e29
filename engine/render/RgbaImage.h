#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A decoded picture: rows top to bottom, 4 bytes per pixel in the order R, G, B, A (straight alpha).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    /// Raised by whoever rewrites the pixels of a picture in place (a video's frame buffers), so that the
    /// GPU copies of the picture are uploaded again.
    std::uint64_t revision = 0;
};

} // namespace engine
