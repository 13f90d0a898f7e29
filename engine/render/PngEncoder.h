#pragma once

#include "engine/render/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Turns pictures (screenshots) into PNG files.
class PngEncoder {
public:
    /// The image as an 8-bit RGBA PNG; nothing, with a warning line in the log, when its size and pixels
    /// disagree or it is empty.
    static std::optional<std::vector<std::uint8_t>> Encode(const RgbaImage& image);
    /// Encodes the image into the file at `path` (replacing it); false, with a warning line, on failure.
    static bool WriteFile(const RgbaImage& image, const std::string& path);
};

} // namespace engine
