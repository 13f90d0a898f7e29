/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into a
 * rectangle on screen, and how that rectangle follows its parent and its Transform. Expected
 * rectangles are given as left, bottom, width and height, with the origin at the bottom-left of
 * the 720 x 1280 canvas and y pointing up. On each axis the size is the span between the anchors
 * times the parent's size, plus the size delta; the position then places the pivot relative to the
 * anchors.
 */
#include "engine/math/Quaternion.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// The label goes into each message, because many table rows share the same four checks.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// One row of a layout table. Rows are filled by position, so the order of the members must match
// the tables below.
struct Layout {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected; // on screen, under the 720 x 1280 root canvas
};

class RectTransformTest : public UiFixture {
protected:
    // Sets all the layout values, so the result depends on the row alone and not on how the object
    // was created.
    RectTransform& Place(SceneObject* object, const Layout& l) {
        RectTransform& rect = RectTransform::Of(*object);
        rect.SetAnchors(l.anchorMin, l.anchorMax);
        rect.SetPivot(l.pivot);
        rect.SetSizeDelta(l.sizeDelta);
        rect.SetAnchoredPosition(l.position);
        return rect;
    }
};

} // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizeUnderTheCanvas) {
    // For the stretched row with margins, the width is 720 - 20 = 700 and the height 1280 - 40 =
    // 1240, centred at {10, 20}. For the top-right corner, the right edge is 720 - 10 = 710, so
    // the left edge is 710 - 100 = 610.
    const Layout cases[] = {
        {"point anchors at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {310, 615, 100, 50}},
        {"stretched over the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 700, 1240}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50}, {30, 40, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {610, 1220, 100, 50}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 1180, 720, 100}},
        {"top-left pivot at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {360, 590, 100, 50}},
    };
    for (const Layout& l : cases) {
        SceneObject* object = mEngine.CreateObject(l.label, mCanvas);
        // The rectangle is read straight after the setters with no frame in between, so it must be
        // up to date at once.
        ExpectRect(Place(object, l).WorldRect(), l.expected, l.label);
        mEngine.Destroy(object);
    }
    EXPECT_EQ(RectTransform::Of(*mCanvas).Size(), Canvas::kReferenceResolution);
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParent) {
    // A 600 x 1000 panel centred by margins, with its pivot at its bottom-left corner.
    SceneObject* panel = mEngine.CreateObject("panel", mCanvas);
    Place(panel, {"panel", {0, 0}, {1, 1}, {0, 0}, {60, 140}, {-120, -280}, {}});
    ExpectRect(RectTransform::Of(*panel).WorldRect(), {60, 140, 600, 1000}, "panel");

    // The right column hangs on the panel's right edge at 60 + 600 = 660: moved in by 5 and 50
    // wide, it starts at 605. Its height is 1000 - 20 = 980.
    const Layout children[] = {
        {"bottom-centre point", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {200, 100}, {260, 150, 200, 100}},
        {"left half stretched", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {60, 140, 300, 1000}},
        {"right column inset", {1, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {50, -20}, {605, 150, 50, 980}},
    };
    for (const Layout& l : children) {
        SceneObject* child = mEngine.CreateObject(l.label, panel);
        ExpectRect(Place(child, l).WorldRect(), l.expected, l.label);
    }

    // Resizing the panel carries its stretched and anchored children along.
    RectTransform::Of(*panel).SetSizeDelta({-320, -280}); // 400 wide
    // The panel's pivot is its bottom-left corner, so its left edge stays at 60 while the right
    // one moves to 460. The left half becomes 200 wide, and the column starts at 460 - 5 - 50 =
    // 405.
    ExpectRect(RectTransform::Of(*panel->FindChild("left half stretched")).WorldRect(), {60, 140, 200, 1000},
               "left half after resize");
    ExpectRect(RectTransform::Of(*panel->FindChild("right column inset")).WorldRect(), {405, 150, 50, 980},
               "right column after resize");
}

TEST_F(RectTransformTest, TransformScaleRotationAndCodeMovesApply) {
    SceneObject* popup = MakeRect(mCanvas, "popup", {0, 0}, {400, 400});
    SceneObject* item = MakeRect(popup, "item", {100, 0}, {100, 100});
    RectTransform& itemRect = RectTransform::Of(*item);

    popup->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The parent's scale shrinks the item's offset as well as its size: its centre moves to 360 +
    // 50 = 410 and it is 50 wide, so it starts at 385. Measured from the screen centre it spans 25
    // to 75, which is why 50 hits and 100 misses.
    ExpectRect(itemRect.WorldRect(), {385, 615, 50, 50}, "half-scale popup");
    EXPECT_TRUE(itemRect.ContainsScreenPoint(Screen({50, 0})));
    EXPECT_FALSE(itemRect.ContainsScreenPoint(Screen({100, 0})));

    popup->GetTransform().SetLocalScale({0, 0, 0});
    // At scale 0 a rectangle contains no point, not even the one it has collapsed onto.
    EXPECT_FALSE(itemRect.ContainsScreenPoint(Screen({0, 0})));
    EXPECT_FALSE(RectTransform::Of(*popup).ContainsScreenPoint(Screen({0, 0})));
    popup->GetTransform().SetLocalScale({1, 1, 1});

    // A bar turned a quarter turn stands upright: hit along its new length, not its old one.
    SceneObject* bar = MakeRect(mCanvas, "bar", {0, 0}, {200, 20});
    bar->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const RectTransform& barRect = RectTransform::Of(*bar);
    EXPECT_TRUE(barRect.ContainsScreenPoint(Screen({0, 90})));
    EXPECT_FALSE(barRect.ContainsScreenPoint(Screen({90, 0})));

    // Code that moves the Transform (a tween, a marquee) moves the rectangle and its anchored position.
    item->GetTransform().SetLocalPosition({-150, 20, 0});
    // Anchors and pivots are centred here, so the local position and the anchored position are the
    // same numbers. The lines below check the way back, from the anchored position to the
    // Transform.
    EXPECT_EQ(itemRect.AnchoredPosition(), Vector2(-150, 20));
    ExpectRect(itemRect.WorldRect(), {160, 610, 100, 100}, "moved by its Transform");
    itemRect.SetAnchoredPosition({0, 0});
    EXPECT_EQ(item->GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    SceneObject* object = mEngine.CreateObject("half", mCanvas);
    RectTransform& rect = Place(object, {"half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {}});
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500);
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, 1000);
    EXPECT_EQ(rect.AnchorMax(), Vector2(0.5f, 1));
    // The anchors span 360 x 1280, so a size of 500 x 1000 needs deltas of 500 - 360 = 140 and
    // 1000 - 1280 = -280.
    EXPECT_EQ(rect.SizeDelta(), Vector2(140, -280));
    ExpectRect(rect.WorldRect(), {0, 140, 500, 1000}, "resized");
}
