#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::SetTexture(std::string name) {
    mTexture = std::move(name);
    mTextureData.reset();
}

void RawImage::SetTextureData(std::shared_ptr<const RgbaImage> texture) {
    mTextureData = std::move(texture);
    mTexture.clear();
}

} // namespace engine
