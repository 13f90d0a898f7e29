#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

void Image::SetPicture(std::string name) {
    mPicture = std::move(name);
    mPictureData.reset();
}

void Image::SetPictureData(std::shared_ptr<const RgbaImage> picture) {
    mPictureData = std::move(picture);
    mPicture.clear();
}

void Image::SetFillAmount(float amount) {
    mFillAmount = Mathf::Clamp01(amount);
}

} // namespace engine
