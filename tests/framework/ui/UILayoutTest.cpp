#include "framework/ui/UILayout.h"

#include "tests/engine/ui/UiFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace Corvane;

namespace {

class UILayoutTest : public uitest::UiFixture {};

TEST_F(UILayoutTest, GroupsPlaceTheirChildrenInRowsOrColumns) {
    // A 230 x 230 group with 10 of padding and 10 of spacing holding three 100 x 50 children; positions are
    // each child's top-left corner from the group's top-left corner (y down).
    struct Case {
        const char* name;
        std::function<UILayout*(engine::SceneObject&)> add;
        std::vector<engine::Vector2> corners;
        engine::Vector2 fitted; // the group's size with fitContent
    };
    const std::vector<Case> cases = {
        {"horizontal",
         [](engine::SceneObject& go) { return go.AddComponent<UILayoutHorizontal>(); },
         {{10, 10}, {120, 10}, {230, 10}},
         {340, 230}},
        {"vertical",
         [](engine::SceneObject& go) { return go.AddComponent<UILayoutVertical>(); },
         {{10, 10}, {10, 70}, {10, 130}},
         {230, 190}},
        {"horizontal tiled",
         [](engine::SceneObject& go) { return go.AddComponent<UILayoutHorizontalTiled>(); },
         {{10, 10}, {120, 10}, {10, 70}},
         {230, 130}},
        {"vertical tiled",
         [](engine::SceneObject& go) { return go.AddComponent<UILayoutVerticalTiled>(); },
         {{10, 10}, {10, 70}, {10, 130}},
         {120, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* group = MakeRect(mCanvas, c.name, {0, 0}, {230, 230});
        std::vector<engine::SceneObject*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(MakeRect(group, "child" + std::to_string(i), {0, 0}, {100, 50}));
        }
        engine::SceneObject* hidden = MakeRect(group, "hidden", {0, 0}, {100, 50});
        hidden->SetActive(false);
        UILayout* layout = c.add(*group);
        layout->padding = 10;
        layout->spacing = {10, 10};
        mEngine.RunFrame(kFrame);
        const engine::Rect box = engine::RectTransform::Of(*group).WorldRect();
        for (size_t i = 0; i < children.size(); ++i) {
            const engine::Rect r = engine::RectTransform::Of(*children[i]).WorldRect();
            EXPECT_FLOAT_EQ(r.x - box.x, c.corners[i].x) << i;
            EXPECT_FLOAT_EQ(box.y + box.height - (r.y + r.height), c.corners[i].y) << i;
        }
        layout->fitContent = true;
        mEngine.RunFrame(kFrame);
        EXPECT_EQ(engine::RectTransform::Of(*group).Size(), c.fitted);
        mEngine.Destroy(group);
        mEngine.RunFrame(kFrame);
    }
}

TEST_F(UILayoutTest, ACellSizeSizesEveryChild) {
    engine::SceneObject* group = MakeRect(mCanvas, "grid", {0, 0}, {200, 200});
    engine::SceneObject* child = MakeRect(group, "child", {0, 0}, {10, 10});
    auto* layout = group->AddComponent<UILayoutHorizontalTiled>();
    layout->cellSize = {64, 32};
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(engine::RectTransform::Of(*child).Size(), (engine::Vector2{64, 32}));
}

} // namespace
