/*
 * Encodes RGBA pixels as PNG in memory and optionally writes the result to a file. Encode checks
 * the image, asks libpng for the size needed and then writes into a buffer of that size; WriteFile
 * stores those bytes.
 */
#include "engine/render/PngEncoder.h"

#include "engine/base/Log.h"

#include <png.h>

#include <fstream>

namespace engine {

std::optional<std::vector<std::uint8_t>> PngEncoder::Encode(const RgbaImage& image) {
    // libpng reads as many bytes as the size implies, so the buffer must match it: 2 x 2 needs
    // exactly 16. Widening to size_t first avoids int overflow in the product.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Warning("PNG encode failed: " + std::to_string(image.width) + " x " +
                     std::to_string(image.height) + " image with " + std::to_string(image.pixels.size()) +
                     " bytes of pixels");
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr) == 0) {
        Log::Warning(std::string("PNG encode failed: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr) == 0) {
        Log::Warning(std::string("PNG encode failed: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    // The second call put the number of bytes really written into size, so any surplus is cut off.
    bytes.resize(size);
    return bytes;
}

bool PngEncoder::WriteFile(const RgbaImage& image, const std::string& path) {
    // Encoding comes before opening, so an image that is refused leaves an existing file
    // untouched.
    std::optional<std::vector<std::uint8_t>> bytes = Encode(image);
    if (!bytes) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Closing flushes the buffered bytes, so the one check after it covers a failed open, write or
    // flush.
    out.close();
    if (!out) {
        Log::Warning("cannot write the PNG file " + path);
        return false;
    }
    return true;
}

} // namespace engine
