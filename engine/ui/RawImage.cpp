#include "engine/ui/RawImage.h"

#include "engine/core/Engine.h"
#include "engine/render/Textures.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetTexture(std::string name) {
    mTexture = std::move(name);
    mTextureData.reset();
}

void RawImage::SetTextureData(std::shared_ptr<const RgbaImage> texture) {
    mTextureData = std::move(texture);
    mTexture.clear();
}

void RawImage::AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const {
    Color color = mColor;
    color.a *= alpha;
    if (color.a <= 0.0f) {
        return;
    }
    std::shared_ptr<const RgbaImage> texture = mTextureData;
    if (texture == nullptr && !mTexture.empty()) {
        texture = GetEngine().Service<Textures>().Load(mTexture); // a missing one draws as plain colour
    }
    const Rect r = GetRectTransform().LocalRect();
    // UvRect counts up from the texture's bottom; the draw list's v counts down from its top row.
    list.AddQuad({toScreen.Apply(r.Min()), toScreen.Apply({r.x, r.YMax()}), toScreen.Apply(r.Max()),
                  toScreen.Apply({r.XMax(), r.y})},
                 {mUvRect.x, 1.0f - mUvRect.YMax()}, {mUvRect.XMax(), 1.0f - mUvRect.y}, color,
                 std::move(texture));
}

} // namespace engine
