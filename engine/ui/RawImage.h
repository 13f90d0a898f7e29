#pragma once

#include "engine/render/RgbaImage.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <string>

namespace engine {

/// A texture drawn in the rectangle without a sprite's borders: the part UvRect of it (fractions of the
/// texture, (0, 0, 1, 1) for all of it) stretched over the rectangle.
class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    /// Resource name of the texture; empty when none or when it shows texture data.
    const std::string& Texture() const { return mTexture; }
    void SetTexture(std::string name);
    /// A texture made at run time; replaces the resource name. The image shares it.
    const std::shared_ptr<const RgbaImage>& TextureData() const { return mTextureData; }
    void SetTextureData(std::shared_ptr<const RgbaImage> texture);
    const Rect& UvRect() const { return mUvRect; }
    void SetUvRect(const Rect& uv) { mUvRect = uv; }

protected:
    void AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const override;

private:
    std::string mTexture;
    std::shared_ptr<const RgbaImage> mTextureData;
    Rect mUvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
