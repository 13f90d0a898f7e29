#include "engine/core/Transform.h"
#include "engine/render/Textures.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/UPageFixList.h"
#include "framework/ui/UPageList.h"
#include "framework/ui/USpriteAnimationStep.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace Corvane;

namespace {

class PageAndSpriteTest : public uitest::UiFixture {
protected:
    /// A 300 x 200 scroll view at the canvas centre whose content is `pages` pages of 300 side by side.
    engine::ScrollRect* MakePages(int pages) {
        engine::SceneObject* view = MakeImage(mCanvas, "pages", {0, 0}, {300, 200});
        engine::SceneObject* content = mEngine.CreateObject("content", view);
        engine::RectTransform& rect = engine::RectTransform::Of(*content);
        rect.SetAnchors({0, 0}, {0, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetSizeDelta({300.0f * static_cast<float>(pages), 0});
        rect.SetAnchoredPosition({0, 0});
        for (int i = 0; i < pages; ++i) {
            MakeImage(content, "page" + std::to_string(i), {0, 0}, {300, 200});
        }
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetContent(&rect);
        scroll->SetVertical(false);
        return scroll;
    }
    static float ContentX(engine::ScrollRect* scroll) { return scroll->Content()->AnchoredPosition().x; }
};

TEST_F(PageAndSpriteTest, PageListFollowsTheDragToItsPages) {
    engine::ScrollRect* scroll = MakePages(3);
    auto* list = scroll->Object().AddComponent<UPageList>();
    list->Init(3, 300, 0, 0);
    std::vector<int> changes;
    list->pageChanged.AddListener([&changes](int page) { changes.push_back(page); });

    list->PageTo(1);
    mEngine.RunFrame(kFrame);
    list->PageTo(4);     // above the page count: nothing
    list->ChangePage(1); // the current page: no event
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(ContentX(scroll), 0.0f);

    // Forward by more than 200 pixels of a page turns the page; back by most of one turns it back. (The
    // content follows from the first drag event, 60 pixels into each swipe.)
    Swipe(Screen({150, 0}), Screen({-150, 0}), 5);
    EXPECT_FLOAT_EQ(ContentX(scroll), -240.0f);
    EXPECT_EQ(list->curPage, 2);
    Swipe(Screen({-150, 0}), Screen({150, 0}), 5);
    EXPECT_EQ(list->curPage, 1);
    list->PageTo(3);
    EXPECT_FLOAT_EQ(ContentX(scroll), -600.0f);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1, 3}));
    EXPECT_EQ(list->GetContentLength(), 900);
}

TEST_F(PageAndSpriteTest, PageFixListSnapsToTheNearestPage) {
    engine::ScrollRect* scroll = MakePages(3);
    auto* list = scroll->Object().AddComponent<UPageFixList>();
    list->child = 3;
    list->pageWidth = 300;
    std::vector<int> changes;
    list->OnPageChanged = [&changes](int page) { changes.push_back(page); };
    mEngine.RunFrame(kFrame);
    ASSERT_EQ(list->posList, (std::vector<float>{0.0f, 0.5f, 1.0f}));

    // A 200-pixel drag stops a third of the way: the middle page is nearer, and the list glides there.
    Swipe(Screen({100, 0}), Screen({-100, 0}), 5);
    EXPECT_EQ(list->currentPageIndex, 1);
    mEngine.RunFrames(30, kFrame);
    EXPECT_TRUE(list->stopMove);
    EXPECT_NEAR(ContentX(scroll), -300.0f, 0.5f);

    // Exactly between two pages: the lower one.
    scroll->SetHorizontalNormalizedPosition(0.25f);
    list->OnBeginDrag({});
    list->OnEndDrag({});
    EXPECT_EQ(list->currentPageIndex, 0);
    mEngine.RunFrames(30, kFrame);
    EXPECT_NEAR(ContentX(scroll), 0.0f, 0.5f);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    list->PageTo(2);
    EXPECT_NEAR(ContentX(scroll), -600.0f, 0.5f);
    list->PageTo(3); // no such page
    EXPECT_EQ(list->currentPageIndex, 2);
}

TEST_F(PageAndSpriteTest, PageFixListOfOnePageStaysOnIt) {
    engine::ScrollRect* scroll = MakePages(1);
    auto* list = scroll->Object().AddComponent<UPageFixList>();
    list->child = 1;
    list->pageWidth = 300;
    mEngine.RunFrame(kFrame);
    ASSERT_EQ(list->posList, (std::vector<float>{0.0f}));
    Swipe(Screen({100, 0}), Screen({-100, 0}), 5);
    mEngine.RunFrames(30, kFrame);
    EXPECT_EQ(list->currentPageIndex, 0);
    EXPECT_FLOAT_EQ(ContentX(scroll), 0.0f);
    EXPECT_FLOAT_EQ(list->targethorizontal, 0.0f);
}

TEST_F(PageAndSpriteTest, SpriteAnimationStepsAtItsRate) {
    // Frames of 1/64 s, so that a picture's 1/8 s is exactly 8 frames.
    constexpr float kStep = 1.0f / 64.0f;
    const std::vector<std::string> pictures = {"number/number_0", "number/number_1", "number/number_2",
                                               "number/number_3"};
    struct Case {
        const char* name;
        bool loop;
        int completions;
        int shownAfterRun; // picture shown 0.5 s in
    };
    const std::vector<Case> cases = {{"once", false, 1, 3}, {"looping", true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* go = MakeImage(mCanvas, c.name, {0, 0}, {10, 10});
        auto* anim = go->AddComponent<USpriteAnimationStep>();
        anim->m_Sprites = pictures;
        anim->isLoop(c.loop);
        std::vector<int64_t> completedAt;
        anim->onComplete = [&](engine::SceneObject* object) {
            EXPECT_EQ(object, go);
            completedAt.push_back(mEngine.GetClock().FrameCount());
        };
        // Its first frame shows picture 0 and counts towards the first step.
        const int64_t start = mEngine.GetClock().FrameCount();
        std::vector<int> shown;
        for (int frame = 1; frame < 32; ++frame) {
            mEngine.RunFrame(kStep);
            if (frame % 8 == 7) {
                shown.push_back(anim->ShownIndex());
            }
        }
        EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_FLOAT_EQ(anim->Length(), 0.5f);
        EXPECT_TRUE(completedAt.empty());
        mEngine.RunFrames(33, kStep); // 0.5 s and then a while more
        EXPECT_EQ(static_cast<int>(completedAt.size()), c.completions);
        if (c.completions > 0) {
            EXPECT_EQ(completedAt[0] - start, 32);
            EXPECT_FALSE(anim->isPlay());
            EXPECT_EQ(anim->ShownIndex(), c.shownAfterRun);
        } else {
            EXPECT_TRUE(anim->isPlay());
        }
        // Snapping sizes the image to each picture.
        auto picture =
            mEngine.Service<engine::Textures>().Load(pictures[static_cast<size_t>(anim->ShownIndex())]);
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(*go).Size().x, static_cast<float>(picture->width));
        mEngine.Destroy(go);
        mEngine.RunFrame(kStep);
    }
}

} // namespace
