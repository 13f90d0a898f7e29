#include "engine/render/detail/GlTextureCache.h"

#include <vector>

namespace engine {

GlTextureCache::Found GlTextureCache::Find(const std::shared_ptr<const RgbaImage>& picture) {
    if (picture == nullptr) {
        return {};
    }
    Entry& entry = mEntries[picture.get()];
    // A picture freed and another made at its address is a different picture.
    if (entry.source.lock() == picture) {
        return {entry.texture.get(), false};
    }
    entry.source = picture;
    entry.texture = std::make_unique<GlTexture>();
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
