#include "engine/all/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "framework/sdk/FrameworkTypes.h"
#include "framework/ui/UImage.h"
#include "framework/ui/UInputField.h"
#include "framework/ui/UInputField2.h"
#include "framework/ui/URawImage.h"
#include "framework/ui/USlider.h"
#include "framework/ui/UText.h"
#include "framework/ui/UValueListener.h"
#include "tests/engine/ui/UiFixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace Corvane;

namespace {

class WidgetsTest : public uitest::UiFixture {
protected:
    WidgetsTest() {
        engine::RegisterEngineTypes(mTypes);
        RegisterFrameworkTypes(mTypes);
    }
    engine::TypeRegistry mTypes;
};

TEST_F(WidgetsTest, NamedWidgetsTakeTheEngineWidgetsFieldsAndStayThemselvesWhenCopied) {
    struct Case {
        const char* name;
        const char* fields;
        std::function<bool(const engine::Component&)> check;
    };
    const std::vector<Case> cases = {
        {"UImage", R"({"fillAmount": 0.25, "raycastTarget": false})",
         [](const engine::Component& c) {
             const auto& image = dynamic_cast<const UImage&>(c);
             return image.FillAmount() == 0.25f && !image.RaycastTarget();
         }},
        {"UText", R"({"text": "Velmoor", "fontSize": 30})",
         [](const engine::Component& c) {
             const auto& text = dynamic_cast<const UText&>(c);
             return text.GetText() == "Velmoor" && text.FontSize() == 30;
         }},
        {"URawImage", R"({"uvRect": [0, 0, 0.5, 0.5]})",
         [](const engine::Component& c) { return dynamic_cast<const URawImage&>(c).UvRect().width == 0.5f; }},
        {"USlider", R"({"minValue": 2, "maxValue": 10, "value": 40})",
         [](const engine::Component& c) {
             const auto& slider = dynamic_cast<const USlider&>(c);
             return slider.MinValue() == 2.0f && slider.Value() == 10.0f;
         }},
        {"UInputField", R"({"text": "abcdef", "characterLimit": 4})",
         [](const engine::Component& c) {
             return dynamic_cast<const UInputField&>(c).CharacterLimit() == 4;
         }},
        {"UInputField2", R"({"text": "abc"})",
         [](const engine::Component& c) {
             return dynamic_cast<const UInputField2&>(c).CaretPosition() == 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        std::unique_ptr<engine::Component> made =
            mTypes.Create(c.name, nlohmann::json::parse(c.fields), errors);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_TRUE(mTypes.IsType(c.name, *made));
        EXPECT_TRUE(c.check(*made));
        // A copied object (a view template's instance) keeps the framework's type and the values.
        engine::SceneObject* original = MakeRect(mCanvas, c.name, {0, 0}, {100, 100});
        original->AddComponent(std::move(made));
        engine::SceneObject* copy = mEngine.Instantiate(*original, mCanvas);
        ASSERT_EQ(copy->Components().size(), original->Components().size());
        const engine::Component& copied = *copy->Components().back();
        EXPECT_TRUE(mTypes.IsType(c.name, copied));
        EXPECT_TRUE(c.check(copied));
    }

    // A bad value is reported as for the engine's own widget.
    std::vector<std::string> errors;
    EXPECT_NE(mTypes.Create("UText", nlohmann::json::parse(R"({"fontSize": -3})"), errors), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(WidgetsTest, SecondInputFieldEditsLikeAnInputFieldAndEndsEachReleaseOverItAtTheEnd) {
    engine::SceneObject* go = MakeImage(mCanvas, "field", {0, 0}, {300, 80});
    engine::SceneObject* label = MakeRect(go, "label", {0, 0}, {300, 80});
    auto* shown = label->AddComponent<engine::Text>();
    auto* field = go->AddComponent<UInputField2>();
    field->SetTextComponent(shown);
    field->SetCharacterLimit(5);
    std::vector<std::string> changes;
    UValueListener::Get(go)->strChanged = [&](const std::string& text) { changes.push_back(text); };
    mEngine.RunFrame(kFrame);

    Tap(Screen({0, 0}));
    ASSERT_TRUE(field->IsFocused());
    Events().TypeText("abc");
    Tap(Screen({100, 0}));
    Events().TypeText("defg");
    EXPECT_EQ(field->GetText(), "abcde");
    EXPECT_EQ(shown->GetText(), "abcde");
    EXPECT_EQ(field->CaretPosition(), 5u);
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abcde"}));

    // A press elsewhere ends the edit as for the engine's field.
    Tap(Screen({0, 400}));
    EXPECT_FALSE(field->IsFocused());
}

} // namespace
