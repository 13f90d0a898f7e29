#include "engine/render/UiDrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

/// Area covered by the list's triangles.
float Area(const UiDrawList& list) {
    float area = 0.0f;
    const std::vector<UiVertex>& v = list.Vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position;
        const Vector2 b = v[i + 1].position;
        const Vector2 c = v[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

/// A 100 x 100 quad at the origin whose picture runs from u 0 at x 0 to u 1 at x 100 (v down from y 100).
void AddSquare(UiDrawList& list) {
    list.AddQuad({Vector2(0, 0), Vector2(0, 100), Vector2(100, 100), Vector2(100, 0)}, {0, 0}, {1, 1},
                 Color::White(), nullptr);
}

} // namespace

TEST(UiDrawListTest, ShapesCutTrianglesToTheirInsideAndTheNewCornersKeepTheirPicturePlace) {
    UiDrawList list;
    // Clockwise: the list takes either winding.
    const std::vector<Vector2> rightHalf{{50, -10}, {50, 110}, {200, 110}, {200, -10}};
    list.PushShape(rightHalf);
    AddSquare(list);
    EXPECT_NEAR(Area(list), 5000.0f, 0.5f);
    for (const UiVertex& v : list.Vertices()) {
        EXPECT_GE(v.position.x, 50.0f - 1e-3f);
        EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
        EXPECT_NEAR(v.uv.y, 1.0f - v.position.y / 100.0f, 1e-5f);
    }

    // A second shape cuts within the first: a triangle over the square's top-right quarter.
    const std::vector<Vector2> corner{{0, 100}, {100, 0}, {100, 100}};
    list.PushShape(corner);
    list.Clear();
    list.PushShape(rightHalf);
    list.PushShape(corner);
    AddSquare(list);
    EXPECT_NEAR(Area(list), 5000.0f - 1250.0f, 0.5f);

    list.PopShape();
    list.PopShape();
    const size_t before = list.Vertices().size();
    AddSquare(list);
    EXPECT_NEAR(Area(list), 3750.0f + 10000.0f, 0.5f) << "popped shapes cut no more";
    EXPECT_EQ(list.Vertices().size(), before + 6);
}

TEST(UiDrawListTest, AShapeThatEnclosesNothingOrMissesTheTrianglesLeavesNothing) {
    const std::vector<std::vector<Vector2>> shapes{
        {{0, 0}, {100, 100}},                 // two corners
        {{0, 0}, {50, 50}, {100, 100}},       // corners on one line
        {{200, 200}, {300, 200}, {300, 300}}, // beside the square
    };
    for (const auto& shape : shapes) {
        UiDrawList list;
        list.PushShape(shape);
        AddSquare(list);
        EXPECT_TRUE(list.Items().empty());
        EXPECT_TRUE(list.Vertices().empty());
    }
}
