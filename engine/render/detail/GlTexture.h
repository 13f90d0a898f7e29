#pragma once

#include "engine/render/RgbaImage.h"

#include <epoxy/gl.h>

namespace engine {

/// A 2D RGBA texture on the GPU, made from a decoded picture (rows top to bottom, as RgbaImage holds them;
/// texture coordinate v = 0 is the picture's top row). Linear filtering, clamped edges. Needs a current GL
/// context for its whole life.
class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    /// Uploads the picture, replacing what the texture held; false for an empty or inconsistent picture.
    bool Upload(const RgbaImage& image);
    void Bind(GLuint unit) const;
    bool Valid() const { return mTexture != 0; }
    GLuint Id() const { return mTexture; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

private:
    GLuint mTexture = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace engine
