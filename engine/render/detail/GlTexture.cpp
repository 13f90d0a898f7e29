/*
 * Copies a decoded picture into a GL texture, creating the texture on the first valid upload and
 * deleting it with the object. Upload and Bind both leave the texture bound.
 */
#include "engine/render/detail/GlTexture.h"

namespace engine {

GlTexture::~GlTexture() {
    if (mTexture != 0) {
        glDeleteTextures(1, &mTexture);
    }
}

bool GlTexture::Upload(const RgbaImage& image) {
    // Multiplying as size_t avoids int overflow for large pictures, and the exact match keeps GL
    // from reading past the pixels. A refused picture leaves the earlier contents untouched.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A picture of the same size (the next frame of a video) goes into the storage the texture has.
    if (mTexture != 0 && image.width == mWidth && image.height == mHeight) {
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
        return true;
    }
    // A change of size reuses the name and only replaces the storage, so Id stays the same.
    if (mTexture == 0) {
        glGenTextures(1, &mTexture);
    }
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    mWidth = image.width;
    mHeight = image.height;
    return true;
}

void GlTexture::Bind(GLuint unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, mTexture);
}

} // namespace engine
