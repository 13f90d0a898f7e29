#include "engine/render/detail/GlTextureCache.h"

#include <vector>

namespace engine {

GlTextureCache::Found GlTextureCache::Find(const std::shared_ptr<const RgbaImage>& picture) {
    if (picture == nullptr) {
        return {};
    }
    Entry& entry = mEntries[picture.get()];
    // A picture freed and another made at its address is a different picture.
    const bool same = entry.source.lock() == picture;
    if (same && entry.revision == picture->revision) {
        return {entry.texture.get(), false};
    }
    if (!same) {
        entry.source = picture;
        entry.texture.reset();
    }
    // A picture rewritten in place keeps its texture, which takes the new pixels.
    entry.revision = picture->revision;
    if (entry.texture == nullptr) {
        entry.texture = std::make_unique<GlTexture>();
    }
    if (!entry.texture->Upload(*picture)) {
        entry.texture.reset();
        return {nullptr, true};
    }
    return {entry.texture.get(), false};
}

void GlTextureCache::DropUnused() {
    std::erase_if(mEntries, [](const auto& entry) { return entry.second.source.expired(); });
}

} // namespace engine
