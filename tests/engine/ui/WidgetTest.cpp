/*
 * Drives layout groups, scroll views, sliders, toggles and input fields through whole engine
 * frames and checks geometry, values and events together. Tests build widgets with the fixture's
 * helpers, queue pointer input, and run a frame before they look at the result. Positions are in a
 * 720 x 1280 frame with its centre at (360, 640) and y pointing up. Listeners append to local
 * vectors, so the order and number of events are checked as well as the final state. The last test
 * needs no engine and only strips tags from strings.
 */
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

using namespace engine;
using uitest::UiFixture;

namespace {

class WidgetTest : public UiFixture {};

} // namespace

TEST_F(WidgetTest, LayoutGroupSizesItsContentFromItsChildren) {
    // A strip pinned by its left edge, as a marquee's: growing widens it to the right.
    SceneObject* strip = MakeRect(mCanvas, "strip", {-300, 0}, {0, 80});
    // With the pivot on the left edge the strip stays at x = 360 - 300 = 60 whatever width the
    // layout gives it.
    RectTransform::Of(*strip).SetPivot({0, 0.5f});
    auto* row = strip->AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({10, 20, 5, 5});
    row->SetSpacing(5);
    row->SetChildAlignment(TextAnchor::MiddleLeft);
    row->SetFitContentWidth(true);
    SceneObject* a = MakeImage(strip, "a", {0, 0}, {100, 40});
    MakeImage(strip, "b", {0, 0}, {50, 40});
    // An inactive child must add neither its width nor a gap; counting it would make the strip 75
    // wider.
    MakeImage(strip, "skipped", {0, 0}, {70, 40})->SetActive(false);
    mEngine.RunFrame(kFrame);

    const Rect stripRect = RectTransform::Of(*strip).WorldRect();
    EXPECT_FLOAT_EQ(stripRect.width, 10 + 100 + 5 + 50 + 20);
    EXPECT_FLOAT_EQ(stripRect.x, 60);
    const Rect aRect = RectTransform::Of(*a).WorldRect();
    // The strip's left edge at 60 plus the left padding of 10.
    EXPECT_FLOAT_EQ(aRect.x, 70);
    // The strip covers y 600 to 680. Padding of 5 on both sides leaves the middle at 640, so a
    // 40-high child starts at 620.
    EXPECT_FLOAT_EQ(aRect.y, 620) << "centred in the 80-high strip";
    // One gap after the first child: 70 + 100 + 5.
    EXPECT_FLOAT_EQ(RectTransform::Of(*strip->FindChild("b")).WorldRect().x, 175);

    // Items whose width comes from their text, as marquee items do: the label as the font measures it
    // without its tags, and two CJK characters of one em each at 20 px.
    row->SetChildControlWidth(true);
    // The label starts with zero width, so any width it gets in the row must come from its text.
    MakeRect(strip, "label", {0, 0}, {0, 40})->AddComponent<Text>()->SetText("<color=#FF0000>ab</color>cd");
    Text* wide = MakeRect(strip, "wide", {0, 0}, {0, 40})->AddComponent<Text>();
    wide->SetText("你好");
    wide->SetFontSize(20);
    strip->FindChild("label")->GetComponent<Text>()->SetFontSize(20);
    mEngine.RunFrame(kFrame);
    const float label = mEngine.Service<Fonts>().Load(Text::kFont)->Measure("abcd", 20, false).x;
    // Without a font the estimate for four letters at 20 px is exactly 40, so a larger result
    // shows that a real font did the measuring.
    EXPECT_GT(label, 40.0f);
    EXPECT_FLOAT_EQ(RectTransform::Of(*strip).Size().x, 10 + 100 + 5 + 50 + 5 + label + 5 + 40 + 20);
}

TEST_F(WidgetTest, ScrollViewDragMovesContentWithinBoundsAndReportsPosition) {
    SceneObject* view = MakeImage(mCanvas, "view", {0, 0}, {300, 300});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    SceneObject* content = MakeRect(view, "content", {0, 0}, {900, 300});
    RectTransform& contentRect = RectTransform::Of(*content);
    // Anchor and pivot both sit on the left edge, so position 0 lines the content up with the
    // viewport's left side at 360 - 150 = 210, and scrolling makes x negative.
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetAnchoredPosition({0, 0});
    scroll->SetContent(&contentRect);
    int clicks = 0;
    // The content is centred at 210 + 450 = 660, and 300 to the left of that is 360.
    SceneObject* item = MakeImage(content, "item", {-300, 0}, {100, 100}); // at the screen's centre
    item->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
    std::vector<Vector2> reported;
    scroll->OnValueChanged().AddListener([&](Vector2 p) { reported.push_back(p); });
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(scroll->NormalizedPosition(), Vector2(0, 0));

    // A drag that starts on the button scrolls and does not click it.
    mEngine.QueueInput(InputEventType::Press, Screen({0, 0}));
    // These first 15 pixels turn the press into a drag but do not move the content. Travel counts
    // from here, so the next event at -315 scrolls by 300.
    mEngine.QueueInput(InputEventType::Drag, Screen({-15, 0}));
    mEngine.RunFrame(kFrame);
    EXPECT_TRUE(scroll->Dragging());
    mEngine.QueueInput(InputEventType::Drag, Screen({-315, 50}));
    mEngine.RunFrame(kFrame);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.5f, 1e-4f) << "300 of 600 pixels of travel";
    EXPECT_NEAR(contentRect.WorldRect().x, 210 - 300, 1e-3f);
    EXPECT_NEAR(contentRect.WorldRect().y, 490, 1e-3f) << "vertical scrolling is off";
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().x, 0.5f, 1e-4f);

    // Past the end the content stops with its right edge on the viewport's.
    mEngine.QueueInput(InputEventType::Drag, Screen({-1315, 0}));
    mEngine.QueueInput(InputEventType::Release, Screen({-1315, 0}));
    mEngine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 1.0f);
    EXPECT_NEAR(contentRect.WorldRect().XMax(), 510, 1e-3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(scroll->Dragging());

    const size_t before = reported.size();
    // The setter moves the content and reports it at once, with no frame in between: 0.25 x 600 =
    // 150.
    scroll->SetHorizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(contentRect.WorldRect().x, 210 - 150, 1e-3f);
    ASSERT_EQ(reported.size(), before + 1);
    // Code that moves the content is reported in LateUpdate, clamped to the bounds.
    contentRect.SetAnchoredPosition({100, 0});
    mEngine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 0.0f);
    EXPECT_EQ(reported.size(), before + 2);

    // The clamping above brought the content back to its start, so the button is under the
    // screen's centre again.
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1) << "a tap still reaches the button inside";
}

TEST_F(WidgetTest, SliderFollowsPressAndDrag) {
    SceneObject* object = MakeImage(mCanvas, "slider", {0, 0}, {200, 20});
    auto* slider = object->AddComponent<Slider>();
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    SceneObject* fill = MakeRect(object, "fill", {0, 0}, {0, 0});
    slider->SetFillRectPath("fill");
    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });

    // The bar spans x 260 to 460, so 310 is 50 of 200 along.
    mEngine.QueueInput(InputEventType::Press, {310, 640}); // a quarter along: 2.5 rounds to 3
    mEngine.RunFrame(kFrame);
    mEngine.QueueInput(InputEventType::Drag, {400, 700}); // 0.7 along, off the bar vertically
    // At 402 the raw value is 7.1, which rounds to the 7 already set, so no second event may
    // follow.
    mEngine.QueueInput(InputEventType::Drag, {402, 700}); // still 7
    mEngine.QueueInput(InputEventType::Drag, {900, 640}); // past the end
    mEngine.QueueInput(InputEventType::Release, {900, 640});
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(values, (std::vector<float>{3, 7, 10}));
    EXPECT_FLOAT_EQ(RectTransform::Of(*fill).AnchorMax().x, 1.0f);

    // Changing the direction leaves the value at 10, so the blocked tap below has a known value to
    // compare with.
    slider->SetDirection(Slider::Direction::RightToLeft);
    slider->SetInteractable(false);
    Tap({310, 640});
    EXPECT_EQ(slider->Value(), 10) << "not interactable";
    slider->SetInteractable(true);
    // Three quarters of 10 is 7.5, which rounds to 8. The fill now grows from the right, so its
    // left anchor is 1 - 0.8 = 0.2.
    Tap({310, 640});
    EXPECT_EQ(slider->Value(), 8) << "right to left: a quarter from the left is three quarters along";
    EXPECT_FLOAT_EQ(RectTransform::Of(*fill).AnchorMin().x, 0.2f);
}

TEST_F(WidgetTest, GroupedTogglesStayExclusive) {
    SceneObject* tabs = MakeRect(mCanvas, "tabs", {0, 0}, {400, 100});
    tabs->AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    Toggle* toggles[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject* object =
            MakeImage(tabs, "tab" + std::to_string(i), {i == 0 ? -100.0f : 100.0f, 0}, {100, 100});
        Image* check = MakeImage(object, "check", {0, 0}, {20, 20})->GetComponent<Image>();
        // The check mark covers the middle of the tab, where the taps land, so it must let them
        // through to the tab's own image.
        check->SetRaycastTarget(false);
        toggles[i] = object->AddComponent<Toggle>();
        toggles[i]->SetGroupPath("..");
        toggles[i]->SetGraphicPath("check");
        // The index is captured by value because the loop variable is gone by the time a toggle
        // fires.
        toggles[i]->OnValueChanged().AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    }
    // Starts with the first tab on, then forgets the events this caused, so only those from taps
    // are compared.
    toggles[0]->SetIsOn(true);
    changes.clear();

    Tap(Screen({100, 0}));
    // The order is part of the contract: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "1 on"}));
    EXPECT_FALSE(toggles[0]->GetGraphic()->Enabled());
    EXPECT_TRUE(toggles[1]->GetGraphic()->Enabled());
    Tap(Screen({100, 0}));
    EXPECT_TRUE(toggles[1]->IsOn()) << "the group allows no switching off";
    // A refused switch-off must stay silent too, so the count is still 2.
    EXPECT_EQ(changes.size(), 2u);

    tabs->GetComponent<ToggleGroup>()->SetAllowSwitchOff(true);
    Tap(Screen({100, 0}));
    EXPECT_FALSE(toggles[1]->IsOn());
}

TEST_F(WidgetTest, InputFieldTakesTypedTextUpToItsLimit) {
    SceneObject* object = MakeImage(mCanvas, "name", {0, 0}, {300, 60});
    auto* field = object->AddComponent<InputField>();
    field->SetCharacterLimit(8);
    Text* shown = MakeRect(object, "Text", {0, 0}, {300, 60})->AddComponent<Text>();
    field->SetTextComponentPath("Text");
    std::vector<std::string> values;
    std::vector<std::string> ended;
    field->OnValueChanged().AddListener([&](const std::string& s) { values.push_back(s); });
    field->OnEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });

    Events().TypeText("ignored");
    EXPECT_EQ(field->GetText(), "") << "typing goes nowhere before the field is focused";
    Tap(Screen({0, 0}));
    ASSERT_TRUE(field->IsFocused());
    // The newline is dropped without using up the limit. The eight characters kept take ten bytes,
    // because two of them are two bytes long, so the limit counts characters and not bytes.
    Events().TypeText("h\xC3\xA9llo\n w\xC3\xB6rld");
    EXPECT_EQ(field->GetText(), "h\xC3\xA9llo w\xC3\xB6")
        << "control characters dropped, cut at 8 characters";
    Events().PressKey(EventSystem::EditKey::Backspace);
    EXPECT_EQ(field->GetText(), "h\xC3\xA9llo w") << "a whole two-byte character removed";
    EXPECT_EQ(shown->GetText(), field->GetText());
    // One event for the whole typed string and one for the backspace.
    EXPECT_EQ(values.size(), 2u);

    Events().PressKey(EventSystem::EditKey::Return);
    EXPECT_FALSE(field->IsFocused());
    // Focuses the field again and leaves it without typing. The second press lands 300 above the
    // centre, outside the 60-high field, and the unchanged text is still reported as an ended
    // edit.
    Tap(Screen({0, 0}));
    Tap(Screen({0, 300})); // a press elsewhere ends the edit too
    EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9llo w", "h\xC3\xA9llo w"}));
}

TEST(RichTextTest, StripsSizeColourAndStyleTagsOnly) {
    struct Case {
        const char* input;
        const char* plain;
    };
    // An opening tag goes only if its value parses: "big" is no number and "#12345" has five
    // digits, so both stay in the text. The closing tag is removed even then. Tags of other kinds,
    // loose angle brackets and unclosed tags are left alone.
    const Case cases[] = {
        {"<size=40>12</size> coins", "12 coins"},
        {"<color=#FF0000>red</color> and <color=#00ff0080>half</color>", "red and half"},
        {"<color=yellow><b>Win</b></color> <i>now</i>", "Win now"},
        {"<size=1.5>x</size>", "x"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<size=big>x</size>", "<size=big>x"},
        {"<color=#12345>x</color>", "<color=#12345>x"},
        {"<quad name=a size=1 width=1 />", "<quad name=a size=1 width=1 />"},
        {"unclosed <size=20", "unclosed <size=20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::StripRichText(c.input), c.plain) << c.input;
    }
}
