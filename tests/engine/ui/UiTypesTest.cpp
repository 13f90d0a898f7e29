/*
 * Checks how UI components are set up from scene JSON and how loading refuses values out of range
 * or of the wrong form. Each test writes a scene file into a temporary asset folder, builds an
 * engine over that folder and loads the scene by name. The first test then reads the widgets back
 * through their getters and copies parts of the tree to see where object references lead. The
 * second feeds in one bad field at a time and looks for the reason in the log. Files must be in
 * place before the call that reads them, so writing comes first.
 */
#include "engine/ui/UiTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each test, so files written by one test go to a
// different folder object than those of another.
class UiTypesTest : public ::testing::Test {
protected:
    // Takes a path relative to the asset folder and creates the directories above it. An existing
    // file is replaced, because an ofstream opened this way truncates.
    void Write(const std::string& resource, const std::string& text) {
        const auto path = mAssets.Path() / resource;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is on disk before an engine reads it.
        std::ofstream(path) << text;
    }

    // Writes an empty settings object first, then builds the engine over the same folder with the
    // UI types registered. Scene files may be written before or after this, as long as they
    // precede LoadScene.
    std::unique_ptr<Engine> MakeEngine() {
        Write("settings/velmoor.json", "{}");
        auto engine = std::make_unique<Engine>(EngineOptions{"", mAssets.Str(), 1, {RegisterUiTypes}});
        return engine;
    }

    // Engines are locals of the test bodies, so they are destroyed before this folder object is.
    testsupport::TempDir mAssets;
};

// One canvas with a child for each widget group. Reference fields hold a path relative to the
// object that owns the component: "Fill", "Content" and "check" name children, while ".." on the
// toggle names its parent, "tabs".
const char* kHud =
    R"({"objects": [{"name": "hud", "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}}],
 "children": [
  {"name": "bar", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "anchoredPosition": [0, -10], "sizeDelta": [-40, 60]}},
    {"type": "Image", "fields": {"color": "#FF000080", "picture": "ui/bar", "type": "Filled",
                                 "fillMethod": "Horizontal", "fillAmount": 0.25, "raycastTarget": false}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false, "blocksRaycasts": false}}]},
  {"name": "volume", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 20]}}, {"type": "Image"},
    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 4, "wholeNumbers": true,
                                  "direction": "BottomToTop", "fillRect": "Fill"}}],
   "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
  {"name": "list", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}}, {"type": "Image"},
    {"type": "ScrollRect", "fields": {"content": "Content", "vertical": false}}],
   "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [900, 300]}},
     {"type": "HorizontalLayoutGroup", "fields": {"spacing": 4, "padding": [1, 2, 3, 4],
       "childAlignment": "MiddleCenter", "childControlWidth": true, "fitContentWidth": true}}]}]},
  {"name": "title", "components": [{"type": "Text", "fields": {"text": "<size=30>Hi</size>", "fontSize": 24,
                                                             "alignment": "MiddleCenter", "richText": true}}]},
  {"name": "nameField", "components": [{"type": "Image"},
    {"type": "InputField", "fields": {"text": "abcdef", "characterLimit": 4, "textComponent": "Text"}}],
   "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
  {"name": "tabs", "components": [{"type": "ToggleGroup", "fields": {"allowSwitchOff": true}}],
   "children": [{"name": "sound", "components": [{"type": "Image"},
     {"type": "Toggle", "fields": {"isOn": true, "group": "..", "graphic": "check"}}],
     "children": [{"name": "check", "components": [{"type": "Image"}]}]}]},
  {"name": "ok", "components": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}]},
  {"name": "photo", "components": [{"type": "RawImage", "fields": {"texture": "pics/a", "uvRect": [0, 0, 0.5, 1]}},
    {"type": "Mask", "fields": {"shape": "Ellipse"}}]}
 ]}]})";

} // namespace

TEST_F(UiTypesTest, SceneFilesSetWidgetFieldsAndReferences) {
    Write("scenes/Hud.json", kHud);
    auto engine = MakeEngine();
    // An ASSERT, because the lines below dereference what Find returns without checking it.
    ASSERT_TRUE(engine->LoadScene("Hud"));

    EXPECT_EQ(engine->Find("hud")->GetComponent<Canvas>()->SortingOrder(), 3);
    SceneObject* bar = engine->Find("bar");
    const Rect barRect = RectTransform::Of(*bar).WorldRect();
    // On the 720 x 1280 canvas the anchors span the full width at the top edge. Width is 720 - 40
    // = 680 and height 0 + 60 = 60. The pivot sits at (360, 1280 - 10 = 1270), at the middle of
    // the bar's top edge, so the lower left corner is (360 - 340, 1270 - 60) = (20, 1210), with y
    // growing upwards.
    EXPECT_EQ(barRect, Rect(20, 1210, 680, 60));
    const Image* image = bar->GetComponent<Image>();
    // The last two hex digits are alpha: 80 in hex is 128.
    EXPECT_EQ(image->GetColor(), Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(image->Picture(), "ui/bar");
    EXPECT_EQ(image->GetType(), Image::Type::Filled);
    EXPECT_EQ(image->GetFillMethod(), Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FALSE(image->RaycastTarget());
    const CanvasGroup* group = bar->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());

    const Slider* slider = engine->Find("volume")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_EQ(slider->GetDirection(), Slider::Direction::BottomToTop);
    ASSERT_NE(slider->FillRect(), nullptr);
    // The value 4 in the range 0 to 10 is the fraction 0.4. With BottomToTop it drives the y
    // anchor, so the fill covers the lowest 40 percent.
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().y, 0.4f);

    const Text* title = engine->Find("title")->GetComponent<Text>();
    // With richText on, the size tags are markup and drop out of the plain text.
    EXPECT_EQ(title->PlainText(), "Hi");
    EXPECT_EQ(title->FontSize(), 24);
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    const InputField* field = engine->Find("nameField")->GetComponent<InputField>();
    // The limit also applies to text from the scene file: "abcdef" with a limit of 4 keeps its
    // first four characters, and the linked Text shows the same cut string.
    EXPECT_EQ(field->GetText(), "abcd");
    EXPECT_EQ(field->TextComponent()->GetText(), "abcd");
    const Toggle* toggle = engine->Find("sound")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->Group(), engine->Find("tabs")->GetComponent<ToggleGroup>());
    EXPECT_TRUE(toggle->Group()->AllowSwitchOff());
    EXPECT_TRUE(toggle->GetGraphic()->Enabled());
    EXPECT_FALSE(engine->Find("ok")->GetComponent<Button>()->Interactable());
    const RawImage* photo = engine->Find("photo")->GetComponent<RawImage>();
    EXPECT_EQ(photo->Texture(), "pics/a");
    EXPECT_EQ(photo->UvRect(), Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(engine->Find("photo")->GetComponent<Mask>()->GetShape(), Mask::Shape::Ellipse);

    const auto* layout = engine->Find("hud/list/Content")->GetComponent<HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(layout->Spacing(), 4);
    // The fourth padding number is the bottom one.
    EXPECT_FLOAT_EQ(layout->GetPadding().bottom, 4);
    EXPECT_EQ(layout->ChildAlignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(layout->ChildControlWidth());
    EXPECT_TRUE(layout->FitContentWidth());

    // A copy of the scroll view scrolls its own content, not the original's.
    SceneObject* list = engine->Find("list");
    SceneObject* copy = engine->Instantiate(*list, engine->Find("hud"));
    EXPECT_EQ(list->GetComponent<ScrollRect>()->Content(), &RectTransform::Of(*list->FindChild("Content")));
    EXPECT_EQ(copy->GetComponent<ScrollRect>()->Content(), &RectTransform::Of(*copy->FindChild("Content")));
    // The group lies outside the copied subtree and the check mark inside it, so the two
    // references must behave differently: the first still points at the original group, the second
    // at the copy's own child.
    SceneObject* tabsCopy = engine->Instantiate(*engine->Find("sound"), engine->Find("tabs"));
    EXPECT_EQ(tabsCopy->GetComponent<Toggle>()->Group(), toggle->Group()) << "outside references are shared";
    EXPECT_EQ(tabsCopy->GetComponent<Toggle>()->GetGraphic(),
              tabsCopy->FindChild("check")->GetComponent<Image>());
}

// Every case puts a single faulty component on a child of a canvas and expects LoadScene to return
// false with a log line that names the field or lists the accepted words.
TEST_F(UiTypesTest, BadFieldsFailTheLoadWithTheirName) {
    struct Case {
        const char* component;
        const char* fields;
        // Text that must occur somewhere in the last logged line; the rest of the message is free
        // to change.
        const char* mentions;
    };
    // Covers numbers out of range, a minimum above its maximum, arrays that are too short (padding
    // and uvRect take four numbers) and words that are not enum names, such as "Middle" where
    // "MiddleCenter" would do.
    const Case cases[] = {
        {"Image", R"({"fillAmount": 2})", "fillAmount"},
        {"CanvasGroup", R"({"alpha": -1})", "alpha"},
        {"Text", R"({"alignment": "Middle"})", "expected one of UpperLeft"},
        {"Text", R"({"fontSize": 0})", "fontSize"},
        {"Slider", R"({"minValue": 5, "maxValue": 1})", "maxValue"},
        {"InputField", R"({"characterLimit": -3})", "characterLimit"},
        {"HorizontalLayoutGroup", R"({"padding": [1, 2]})", "padding"},
        {"RawImage", R"({"uvRect": [0, 0, 1]})", "uvRect"},
        {"Mask", R"({"shape": "Circle"})", "expected one of Rectangle, Ellipse"},
    };
    std::vector<std::string> lines;
    // Copies each line into a string of its own, so the text can still be searched after the load
    // returns.
    const int listener = Log::AddListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (const Case& c : cases) {
        Write("scenes/Bad.json",
              std::string(R"({"objects": [{"name": "hud", "components": [{"type": "Canvas"}],
            "children": [{"name": "w", "components": [{"type": ")") +
                  c.component + R"(", "fields": )" + c.fields + "}]}]}]}");
        // A new engine for each case, so nothing loaded for one case carries over into the next.
        auto engine = MakeEngine();
        // Drops whatever was logged while the engine was built, leaving just the lines from this
        // load.
        lines.clear();
        EXPECT_FALSE(engine->LoadScene("Bad")) << c.component << " " << c.fields;
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.mentions), std::string::npos) << lines.back();
    }
    Log::RemoveListener(listener);
}
