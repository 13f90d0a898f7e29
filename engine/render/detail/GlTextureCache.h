#pragma once

#include "engine/render/RgbaImage.h"
#include "engine/render/detail/GlTexture.h"

#include <memory>
#include <unordered_map>

namespace engine {

/// The GPU copies of decoded pictures that a render pass draws, each uploaded once, with a 1 x 1 white
/// texture for drawing plain colour. A copy is keyed by its picture, so a picture reloaded under the same
/// name is uploaded again, and by the picture's revision, so a picture rewritten in place (a video frame
/// buffer) is uploaded again into the same texture. Needs a current GL context for its whole life.
class GlTextureCache {
public:
    /// What Find answers: the copy, or null when the picture cannot be uploaded; `failedNow` is true only
    /// on the call that found out, so that the caller logs it once.
    struct Found {
        const GlTexture* texture = nullptr;
        bool failedNow = false;
    };

    /// Makes the white texture; call once the context is current.
    void Create() { mWhite.Upload(RgbaImage{1, 1, {255, 255, 255, 255}}); }
    const GlTexture& White() const { return mWhite; }
    /// The GPU copy of a picture, uploaded on first use and again whenever its revision changed.
    Found Find(const std::shared_ptr<const RgbaImage>& picture);
    /// Drops the copies of pictures nobody holds any more.
    void DropUnused();

private:
    struct Entry {
        std::weak_ptr<const RgbaImage> source;
        std::unique_ptr<GlTexture> texture; // null when the picture could not be uploaded
        std::uint64_t revision = 0;         // of the picture when it was uploaded
    };
    GlTexture mWhite;
    std::unordered_map<const RgbaImage*, Entry> mEntries;
};

} // namespace engine
