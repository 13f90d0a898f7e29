/*
 * Turns masks into screen polygons and stacks them on the draw list around a graphic's drawing.
 * PushMasks walks from the object up to the root, and its count must go to PopMasks once the
 * drawing is done. Nothing is cached, so each push follows the current rectangles.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

std::vector<Vector2> Mask::ScreenOutline() const {
    const RectTransform& rect = GetRectTransform();
    if (mShape == Shape::Rectangle) {
        const auto corners = rect.WorldCorners(); // bottom left, top left, top right, bottom right
        // Reorders the corners to run counter-clockwise from the bottom left, the same way round
        // as the ellipse points.
        return {corners[0], corners[3], corners[2], corners[1]};
    }
    const UiTransform toScreen = Graphic::ScreenTransform(rect);
    const Rect local = rect.LocalRect();
    const Vector2 centre = local.Center();
    const Vector2 radius = local.Size() * 0.5f;
    std::vector<Vector2> outline;
    outline.reserve(kEllipseCorners);
    for (int i = 0; i < kEllipseCorners; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipseCorners;
        // Points are placed in local space and then transformed, so rotation and scale carry over.
        // A 200 x 100 rectangle has radii 100 and 50: i = 0 lies 100 right of the centre, i = 16
        // lies 50 above it.
        outline.push_back(
            toScreen.Apply(centre + Vector2(radius.x * std::cos(angle), radius.y * std::sin(angle))));
    }
    return outline;
}

int Mask::PushMasks(const SceneObject& object, UiDrawList& list) {
    int pushed = 0;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const Mask* mask : o->GetComponents<Mask>()) {
            if (!mask->Enabled()) {
                continue;
            }
            const std::vector<Vector2> outline = mask->ScreenOutline();
            Vector2 min = outline.front();
            Vector2 max = outline.front();
            for (const Vector2 point : outline) {
                min = {std::min(min.x, point.x), std::min(min.y, point.y)};
                max = {std::max(max.x, point.x), std::max(max.y, point.y)};
            }
            // Each mask adds one clip and one shape, which lets a single count undo both.
            list.PushClip({min, max});
            list.PushShape(outline);
            ++pushed;
        }
    }
    return pushed;
}

void Mask::PopMasks(int count, UiDrawList& list) {
    for (int i = 0; i < count; ++i) {
        // Undoes the pushes in reverse order.
        list.PopShape();
        list.PopClip();
    }
}

} // namespace engine
