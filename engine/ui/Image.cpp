#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Textures.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

/// The point of the unit square's border seen from its centre at `angle` radians clockwise from the top.
Vector2 RadialBorderPoint(float angle) {
    const Vector2 direction{std::sin(angle), std::cos(angle)};
    const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
    return Vector2(0.5f, 0.5f) + direction * reach;
}

/// The shown part of a filled image as triangles in fractions of its rectangle (x right, y up).
std::vector<Vector2> FilledTriangles(Image::FillMethod method, float fill) {
    if (fill <= 0.0f) {
        return {};
    }
    if (method != Image::FillMethod::Radial360) {
        const bool horizontal = method == Image::FillMethod::Horizontal;
        const Vector2 max = horizontal ? Vector2(fill, 1.0f) : Vector2(1.0f, fill);
        return {{0, 0}, {0, max.y}, max, {0, 0}, max, {max.x, 0}};
    }
    // A fan around the centre through the square's corners the sweep passes, so the border stays straight.
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    const float end = fill * kTurn;
    std::vector<float> angles{0.0f};
    for (int corner = 0; corner < 4; ++corner) {
        const float angle = (0.125f + 0.25f * static_cast<float>(corner)) * kTurn;
        if (angle < end) {
            angles.push_back(angle);
        }
    }
    angles.push_back(end);
    std::vector<Vector2> triangles;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        triangles.insert(triangles.end(), {Vector2(0.5f, 0.5f), RadialBorderPoint(angles[i]),
                                           RadialBorderPoint(angles[i + 1])});
    }
    return triangles;
}

} // namespace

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

void Image::AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const {
    Color color = mColor;
    color.a *= alpha;
    if (color.a <= 0.0f) {
        return;
    }
    std::shared_ptr<const RgbaImage> picture = mPictureData;
    if (picture == nullptr && !mPicture.empty()) {
        picture = GetEngine().Service<Textures>().Load(mPicture); // a missing one draws as plain colour
    }
    const Rect rect = GetRectTransform().LocalRect();
    const auto place = [&](Vector2 fraction) {
        return UiVertex{toScreen.Apply(rect.Min() + Vector2::Scale(fraction, rect.Size())),
                        {fraction.x, 1.0f - fraction.y},
                        color};
    };
    const std::vector<Vector2> fractions =
        mType == Type::Filled ? FilledTriangles(mFillMethod, mFillAmount)
                              : std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    std::vector<UiVertex> vertices;
    vertices.reserve(fractions.size());
    for (const Vector2 fraction : fractions) {
        vertices.push_back(place(fraction));
    }
    list.AddTriangles(vertices, std::move(picture));
}

} // namespace engine
