#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutController.h"

namespace Corvane {

/// The base of the framework's layout groups: in the frame's layout phase it places its active children
/// from its top-left corner, inside `padding`, `spacing` apart, in a row or a column, and with tiling wraps
/// them onto further rows (columns) when they would leave its rectangle. It pins each child's anchors and
/// pivot to the top left; a non-zero cellSize also sets every child's size. With fitContent the group's
/// own rectangle grows or shrinks to hold its children along the direction it fills.
class UILayout : public engine::LayoutController {
public:
    enum class Axis { Horizontal, Vertical };

    /// Places the children (see the class note).
    void SettleLayout() override;

    float padding = 0.0f;
    engine::Vector2 spacing;
    engine::Vector2 cellSize;
    bool fitContent = false;

protected:
    UILayout(Axis axis, bool tiled) : mAxis(axis), mTiled(tiled) {}

private:
    Axis mAxis;
    bool mTiled;
};

/// Children left to right in one row.
class UILayoutHorizontal : public engine::ComponentOf<UILayoutHorizontal, UILayout> {
public:
    UILayoutHorizontal() : ComponentOf(Axis::Horizontal, false) {}
};

/// Children left to right in rows, top to bottom.
class UILayoutHorizontalTiled : public engine::ComponentOf<UILayoutHorizontalTiled, UILayout> {
public:
    UILayoutHorizontalTiled() : ComponentOf(Axis::Horizontal, true) {}
};

/// Children top to bottom in one column.
class UILayoutVertical : public engine::ComponentOf<UILayoutVertical, UILayout> {
public:
    UILayoutVertical() : ComponentOf(Axis::Vertical, false) {}
};

/// Children top to bottom in columns, left to right.
class UILayoutVerticalTiled : public engine::ComponentOf<UILayoutVerticalTiled, UILayout> {
public:
    UILayoutVerticalTiled() : ComponentOf(Axis::Vertical, true) {}
};

} // namespace Corvane
