#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {

class LayoutSystemTest : public UiFixture {};

/// Narrows a rectangle in LateUpdate, as per-frame code that changes what a layout measures.
class Narrower : public ComponentOf<Narrower> {
public:
    RectTransform* target = nullptr;
    void LateUpdate() override { target->SetSizeDelta({0, target->Size().y}); }
};

} // namespace

TEST_F(LayoutSystemTest, LayoutSettlesAfterEveryLateUpdateChildrenBeforeTheirParents) {
    // A scroll view made before the row of its content, and the code that narrows an item made last:
    // neither creation order nor parents first would settle this within the frame.
    SceneObject* view = MakeRect(mCanvas, "view", {0, 0}, {300, 300});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    SceneObject* content = MakeRect(view, "content", {0, 0}, {0, 300});
    RectTransform& contentRect = RectTransform::Of(*content);
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetAnchoredPosition({0, 0});
    content->AddComponent<HorizontalLayoutGroup>()->SetFitContentWidth(true);
    scroll->SetContent(&contentRect);
    SceneObject* item = nullptr;
    for (const char* name : {"a", "b", "c"}) {
        item = MakeRect(content, name, {0, 0}, {300, 300});
    }
    mEngine.RunFrame(kFrame);
    ASSERT_FLOAT_EQ(contentRect.Size().x, 900);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    ASSERT_NEAR(contentRect.WorldRect().XMax(), 510, 1e-3f);

    mEngine.CreateObject("narrower")->AddComponent<Narrower>()->target = &RectTransform::Of(*item);
    mEngine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(contentRect.Size().x, 600) << "the row measured the item narrowed in LateUpdate";
    EXPECT_NEAR(contentRect.WorldRect().XMax(), 510, 1e-3f) << "the view clamped the row's settled width";
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 1.0f);
}
