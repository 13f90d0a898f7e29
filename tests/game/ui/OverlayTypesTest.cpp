/*
 * Checks that the overlay widgets can be created from scene data, by type name and with their
 * fields filled from JSON. Each test fills a registry of its own through RegisterGameTypes,
 * creates components through the Create helper and then looks at the component and the list of
 * errors. No engine is started, so only the loading of fields is tested here, not how the widgets
 * behave.
 */
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/ui/AdLoadingRotation.h"
#include "game/ui/RippleEffect.h"
#include "game/ui/UDiamondFlyAnim.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The fields must be valid JSON, since parse throws otherwise. Values a widget rejects are added
// to errors, and that list is not cleared between calls.
std::unique_ptr<Component> Create(const TypeRegistry& registry, const std::string& name, const char* fields,
                                  std::vector<std::string>& errors) {
    return registry.Create(name, nlohmann::json::parse(fields), errors);
}

} // namespace

TEST(OverlayTypes, EveryWidgetIsKnownToScenesByItsName) {
    TypeRegistry registry;
    RegisterGameTypes(registry);
    for (const char* name : {"UAddCoinAnim", "UDiamondFlyAnim", "AdLoadingRotation", "UIMaskLayer",
                             "UGraphic", "FpsViewer", "RippleEffect"}) {
        // A fresh list for each name, so a failure is blamed on the right widget.
        std::vector<std::string> errors;
        EXPECT_NE(Create(registry, name, "{}", errors), nullptr) << name;
        EXPECT_TRUE(errors.empty()) << name;
    }
}

TEST(OverlayTypes, SceneFieldsReachTheWidgets) {
    TypeRegistry registry;
    RegisterGameTypes(registry);
    std::vector<std::string> errors;
    // One error list serves all three widgets; the check at the end covers them together.
    auto spinner = Create(registry, "AdLoadingRotation", R"({"speed": 3})", errors);
    EXPECT_FLOAT_EQ(static_cast<AdLoadingRotation&>(*spinner).speed, 3.0f);
    auto coins = Create(registry, "UDiamondFlyAnim", R"({"iRadius": 150})", errors);
    EXPECT_FLOAT_EQ(static_cast<UDiamondFlyAnim&>(*coins).iRadius, 150.0f);
    // The flat waveform list is read in pairs: six numbers give the three points (0, 0), (0.2, 1)
    // and (1, 0).
    auto ripple = Create(registry, "RippleEffect",
                         R"({"waveform": [0, 0, 0.2, 1, 1, 0], "refractionStrength": 0.3,
                             "reflectionColor": "#102030", "reflectionStrength": 0.4, "waveSpeed": 2,
                             "dropInterval": 0.8, "shader": "shader/Water"})",
                         errors);
    const auto& effect = static_cast<RippleEffect&>(*ripple);
    ASSERT_EQ(effect.waveform.size(), 3u);
    EXPECT_FLOAT_EQ(effect.waveform[1].x, 0.2f);
    EXPECT_FLOAT_EQ(effect.waveform[1].y, 1.0f);
    EXPECT_FLOAT_EQ(effect.refractionStrength, 0.3f);
    // Hex 20 is 32, so green is 32/255, about 0.125. Checking the middle channel also catches a
    // swapped channel order.
    EXPECT_NEAR(effect.reflectionColor.g, 0x20 / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(effect.reflectionStrength, 0.4f);
    EXPECT_FLOAT_EQ(effect.waveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(effect.dropInterval, 0.8f);
    EXPECT_EQ(effect.shader, "shader/Water");
    EXPECT_TRUE(errors.empty());
}

TEST(OverlayTypes, ABadWaveformIsReportedAndTheDefaultKept) {
    TypeRegistry registry;
    RegisterGameTypes(registry);
    const RippleEffect defaults;
    // Three numbers leave a point without its second half; in the other list the first coordinate
    // runs backwards, from 0.5 to 0.2.
    for (const char* fields : {R"({"waveform": [0, 0, 1]})", R"({"waveform": [0.5, 0, 0.2, 1]})"}) {
        std::vector<std::string> errors;
        auto ripple = Create(registry, "RippleEffect", fields, errors);
        // A bad field costs one error but not the component, which is still created and keeps its
        // default curve.
        EXPECT_EQ(errors.size(), 1u) << fields;
        EXPECT_EQ(static_cast<RippleEffect&>(*ripple).waveform.size(), defaults.waveform.size()) << fields;
    }
}
