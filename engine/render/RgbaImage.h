#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A decoded picture: rows top to bottom, 4 bytes per pixel in the order R, G, B, A (straight alpha).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

} // namespace engine
