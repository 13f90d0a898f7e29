/*
 * Turns raw pixels into PNG bytes in memory through libpng's simplified API, throwing with
 * libpng's message on failure.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace testsupport {

/// Encodes pixels of the given libpng simplified format (PNG_FORMAT_RGBA, PNG_FORMAT_GRAY, ...) as a PNG.
inline std::vector<std::uint8_t> EncodePng(int width, int height, png_uint_32 format,
                                           const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // Without a buffer this call just works out the size needed. The row stride of 0 means tightly
    // packed rows, so pixels must hold width * height * channels bytes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error(image.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error(image.message);
    }
    // The second call leaves the number of bytes written in size.
    bytes.resize(size);
    return bytes;
}

} // namespace testsupport
