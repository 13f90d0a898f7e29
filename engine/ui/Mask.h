#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace engine {

class SceneObject;
class UiDrawList;

/// Cuts what the graphics on its object and below draw to its rectangle, or to the ellipse inscribed in
/// it, as the rectangle stands on the screen (moved, scaled, rotated). Masks nest: a graphic shows only
/// where every enabled mask above it lets it. Images are cut to the exact shape; texts to its bounding
/// box. It shapes drawing only: taps are hit-tested as if there were no mask.
class Mask : public ComponentOf<Mask, UIBehaviour> {
public:
    enum class Shape { Rectangle, Ellipse };

    /// Corners of the polygon that stands in for an ellipse.
    static constexpr int kEllipseCorners = 64;

    Shape GetShape() const { return mShape; }
    void SetShape(Shape shape) { mShape = shape; }

    /// The outline on the screen (reference pixels): the rectangle's four corners or kEllipseCorners
    /// points on the ellipse, in order around it.
    std::vector<Vector2> ScreenOutline() const;

    /// Pushes onto `list` the shape and bounding clip of every enabled mask on `object` and above it;
    /// returns how many masks it pushed, for PopMasks.
    static int PushMasks(const SceneObject& object, UiDrawList& list);
    /// Takes `count` masks pushed by PushMasks off `list` again.
    static void PopMasks(int count, UiDrawList& list);

private:
    Shape mShape = Shape::Rectangle;
};

} // namespace engine
