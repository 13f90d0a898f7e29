#pragma once

#include "engine/render/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

/// Turns image files from outside (downloads) into pixels.
class PngDecoder {
public:
    /// Largest width or height accepted, in pixels; bigger pictures are refused before memory is taken.
    static constexpr int kMaxSide = 8192;

    /// Decodes a PNG of any colour type and bit depth to 8-bit RGBA. Malformed, truncated or oversized
    /// data gives nothing and a warning line in the log.
    static std::optional<RgbaImage> Decode(std::span<const std::uint8_t> bytes);
};

} // namespace engine
