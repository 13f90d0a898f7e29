// The game's popup animation as the animation of a framework panel.
#include "game/ui/EffTipsAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/PanelBase.h"
#include "framework/ui/PanelMgr.h"

#include <gtest/gtest.h>

namespace {

// Drives one panel from closed to open and back and checks its state after each step, with an
// EffTipsAnim on the MainUI child as the only animation in the scene.
TEST(EffTipsAnimPanelTest, APanelOpensAndHidesThroughThePopupAnimationOfItsMainUI) {
    engine::Engine engine;
    engine::SceneObject* canvas = engine.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* go = engine.CreateObject("panel", canvas);
    engine::RectTransform::Of(*go);
    engine::SceneObject* main = engine.CreateObject("MainUI", go);
    engine::RectTransform::Of(*main).SetSizeDelta({400, 300});
    main->AddComponent<EffTipsAnim>();
    auto* panel = go->AddComponent<Corvane::PanelBase>();
    go->SetActive(false);

    Corvane::PanelMgr::OpenPanel(panel);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(panel->data.state, Corvane::PanelState::EaseIn);
    // One frame is enough to enter EaseIn but not to finish it; Show is reached only during these
    // further frames.
    engine.RunFrames(60);
    EXPECT_EQ(panel->data.state, Corvane::PanelState::Show);
    EXPECT_NEAR(main->GetTransform().LocalScale().x, 1.0f, 1e-3);

    Corvane::PanelMgr::HidePanel(panel, true);
    // Read before another frame runs: HidePanel switches the state at once, while Hide and the
    // inactive object are expected only after the animation's frames.
    EXPECT_EQ(panel->data.state, Corvane::PanelState::EaseOut);
    engine.RunFrames(60);
    EXPECT_EQ(panel->data.state, Corvane::PanelState::Hide);
    EXPECT_FALSE(go->ActiveSelf());
}

} // namespace
