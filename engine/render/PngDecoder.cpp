/*
 * Decodes PNG bytes in memory to tightly packed 8-bit RGBA in two libpng steps. The first reads
 * the header, whose size is checked before the pixel buffer is allocated; the second fills that
 * buffer. Every way out after the first step frees the png_image.
 */
#include "engine/render/PngDecoder.h"

#include "engine/base/Log.h"

#include <png.h>

#include <string>

namespace engine {

std::optional<RgbaImage> PngDecoder::Decode(std::span<const std::uint8_t> bytes) {
    // The simplified libpng API keeps libpng's longjmp error handling inside libpng.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        Log::Warning(std::string("PNG decode failed: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // The limit bounds the buffer below: 8192 x 8192 x 4 is 268435456 bytes.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide)) {
        Log::Warning("PNG decode failed: size " + std::to_string(image.width) + " x " +
                     std::to_string(image.height) + " is outside 1.." + std::to_string(kMaxSide));
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after the header is read, which stores the file's own format here, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng converts to this format in the second step.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0) {
        Log::Warning(std::string("PNG decode failed: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    png_image_free(&image);
    return result;
}

} // namespace engine
