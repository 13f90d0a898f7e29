#include "framework/ui/UToggle.h"

#include "framework/ui/UToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace Corvane;

namespace {

class UToggleTest : public uitest::UiFixture {
protected:
    /// A 120 x 50 toggle with its two faces and a cursor, built inactive and then woken, under `parent`.
    UToggle* MakeToggle(engine::SceneObject* parent, const std::string& name, engine::Vector2 center) {
        engine::SceneObject* go = MakeImage(parent, name, center, {120, 50});
        go->SetActive(false);
        auto* toggle = go->AddComponent<UToggle>();
        toggle->background.Set(&engine::RectTransform::Of(*MakeRect(go, "off", {0, 0}, {120, 50})));
        toggle->foreground.Set(&engine::RectTransform::Of(*MakeRect(go, "on", {0, 0}, {120, 50})));
        toggle->cursor.Set(&engine::RectTransform::Of(*MakeRect(go, "cursor", {0, 0}, {40, 40})));
        go->SetActive(true);
        return toggle;
    }
    static float CursorX(UToggle* toggle) {
        return toggle->cursor.Get(toggle->Object())->AnchoredPosition().x;
    }
};

TEST_F(UToggleTest, ALoneToggleSlidesItsCursorAndThenReports) {
    UToggle* toggle = MakeToggle(mCanvas, "switch", {0, 0});
    std::vector<bool> clicks;
    toggle->click.AddListener([&clicks](engine::SceneObject*, int index, bool on) {
        EXPECT_EQ(index, 0);
        clicks.push_back(on);
    });
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FLOAT_EQ(CursorX(toggle), 0.0f);
    EXPECT_TRUE(toggle->Object().FindChild("off")->ActiveSelf());

    Tap(Screen({0, 0}));
    EXPECT_TRUE(toggle->Sliding());
    mEngine.RunFrames(12, kFrame); // 0.2 s: half way, and a second tap is ignored
    EXPECT_GT(CursorX(toggle), 0.0f);
    EXPECT_LT(CursorX(toggle), 120.0f);
    toggle->OnToggleClick();
    EXPECT_TRUE(clicks.empty());
    mEngine.RunFrames(20, kFrame);
    EXPECT_EQ(clicks, (std::vector<bool>{true}));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FLOAT_EQ(CursorX(toggle), 120.0f);
    EXPECT_TRUE(toggle->Object().FindChild("on")->ActiveSelf());
    EXPECT_FALSE(toggle->Object().FindChild("off")->ActiveSelf());
}

TEST_F(UToggleTest, AGroupKeepsOneToggleOn) {
    engine::SceneObject* row = MakeRect(mCanvas, "row", {0, 0}, {400, 60});
    row->SetActive(false);
    std::vector<UToggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        toggles.push_back(
            MakeToggle(row, "t" + std::to_string(i), {-130.0f + 130.0f * static_cast<float>(i), 0}));
    }
    auto* group = row->AddComponent<UToggleGroup>();
    group->firstSelect = true;
    std::vector<std::string> events;
    group->click.AddListener([&events](engine::SceneObject*, int index, bool on) {
        events.push_back(std::to_string(index) + (on ? " on" : " off"));
    });
    row->SetActive(true); // the group wakes and selects index 1
    ASSERT_EQ(group->getList().size(), 3u);
    EXPECT_TRUE(toggles[1]->isOn);
    EXPECT_FALSE(toggles[0]->isOn);
    events.clear();

    group->NotifyOn(1); // already on: nothing
    EXPECT_TRUE(events.empty());

    Tap(Screen({-130, 0}));
    EXPECT_FALSE(toggles[0]->Sliding()); // in a group the state changes at once
    EXPECT_TRUE(toggles[0]->isOn);
    EXPECT_FALSE(toggles[1]->isOn);
    EXPECT_FALSE(toggles[2]->isOn);
    EXPECT_EQ(events, (std::vector<std::string>{"0 on", "1 off", "2 off"}));
}

} // namespace
