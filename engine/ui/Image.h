#pragma once

#include "engine/render/RgbaImage.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

/// A picture drawn in the rectangle, tinted by the colour. A filled image shows only the fraction
/// FillAmount of itself, growing from the left, from the bottom or clockwise from the top.
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// Resource name of the picture ("number/number_7"); empty when none or when it shows picture data.
    const std::string& Picture() const { return mPicture; }
    void SetPicture(std::string name);
    /// A picture made at run time (a downloaded avatar); replaces the resource name. The image shares it.
    const std::shared_ptr<const RgbaImage>& PictureData() const { return mPictureData; }
    void SetPictureData(std::shared_ptr<const RgbaImage> picture);

    Type GetType() const { return mType; }
    void SetType(Type type) { mType = type; }
    FillMethod GetFillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod method) { mFillMethod = method; }
    /// The fraction shown when filled, in [0, 1].
    float FillAmount() const { return mFillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);

protected:
    void AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const override;

private:
    std::string mPicture;
    std::shared_ptr<const RgbaImage> mPictureData;
    Type mType = Type::Simple;
    FillMethod mFillMethod = FillMethod::Radial360;
    float mFillAmount = 1.0f;
};

} // namespace engine
