#include "framework/ui/PanelMgr.h"

#include "engine/core/SceneObject.h"
#include "framework/ui/IPanelAnim.h"
#include "framework/ui/PanelBase.h"
#include "tests/framework/ui/UiAssetsFixture.h"

#include <functional>
#include <string>
#include <vector>

using Corvane::PanelBase;
using Corvane::PanelMgr;
using Corvane::PanelState;

namespace {

/// A popup animation the test completes by hand.
class HandAnim : public engine::ComponentOf<HandAnim>, public Corvane::IPanelAnim {
public:
    void Init(std::function<void()> pIn, std::function<void()> pOut) override {
        in = std::move(pIn);
        out = std::move(pOut);
    }
    void PlayInAnim() override { played.push_back("in"); }
    void PlayOutAnim() override { played.push_back("out"); }
    std::function<void()> in;
    std::function<void()> out;
    std::vector<std::string> played;
};

class CountingPanel : public engine::ComponentOf<CountingPanel, PanelBase> {
public:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
    int shows = 0;
    int hides = 0;
};

class PanelMgrTest : public uiframework::UiAssetsFixture {
protected:
    CountingPanel* MakePanel(const std::string& name, bool mask, bool animated) {
        engine::SceneObject* go = mEngine.CreateObject(name, mRoot);
        if (animated) {
            mAnim = mEngine.CreateObject("MainUI", go)->AddComponent<HandAnim>();
        }
        auto* panel = go->AddComponent<CountingPanel>();
        panel->data.isMask = mask;
        go->SetActive(false);
        return panel;
    }
    engine::SceneObject* mRoot = mEngine.CreateObject("panels");
    HandAnim* mAnim = nullptr;
};

TEST_F(PanelMgrTest, APanelOpensThroughItsAnimationAndComesToTheFrontWhenOpenedAgain) {
    CountingPanel* other = MakePanel("other", false, false);
    CountingPanel* panel = MakePanel("panel", true, true);
    EXPECT_EQ(panel->data.state, PanelState::Created);

    PanelMgr::OpenPanel(panel); // not initialised yet: its first frame shows it
    EXPECT_TRUE(panel->Object().ActiveSelf());
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(panel->data.state, PanelState::EaseIn);
    EXPECT_EQ(mAnim->played, (std::vector<std::string>{"in"}));
    EXPECT_EQ(PanelMgr::sMaskCount, 1);
    PanelMgr::OpenPanel(panel); // animating: nothing
    EXPECT_EQ(panel->shows, 1);
    mAnim->in();
    EXPECT_TRUE(PanelMgr::IsShow(panel));

    PanelMgr::OpenPanel(other);
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(other->Object().SiblingIndex(), 1u);
    PanelMgr::OpenPanel(panel); // shown: to the front, OnShow again, no replay, no second count
    EXPECT_EQ(panel->Object().SiblingIndex(), 1u);
    EXPECT_EQ(panel->shows, 2);
    EXPECT_EQ(mAnim->played.size(), 1u);
    EXPECT_EQ(PanelMgr::sMaskCount, 1);
    EXPECT_TRUE(PanelMgr::HasMaskUi());

    PanelMgr::HidePanel(panel, true);
    EXPECT_EQ(panel->data.state, PanelState::EaseOut);
    EXPECT_EQ(PanelMgr::sMaskCount, 0);
    PanelMgr::HidePanel(panel, true); // already hiding
    mAnim->out();
    EXPECT_EQ(panel->data.state, PanelState::Hide);
    EXPECT_FALSE(panel->Object().ActiveSelf());
    EXPECT_EQ(panel->hides, 1);
    EXPECT_EQ(PanelMgr::sMaskCount, 0);

    PanelMgr::OpenPanel(panel, {std::any(7)}); // again from Hide
    EXPECT_EQ(std::any_cast<int>(panel->data.param.at(0)), 7);
    EXPECT_EQ(PanelMgr::sMaskCount, 1);
}

TEST_F(PanelMgrTest, HidingAMaskingPanelThatWasNeverShownKeepsTheCountAtZero) {
    CountingPanel* panel = MakePanel("never", true, false);
    panel->Object().SetActive(true);
    mEngine.RunFrame(kFrame); // initialised, never opened
    PanelMgr::HidePanel(panel, false);
    EXPECT_EQ(PanelMgr::sMaskCount, 0);
    EXPECT_EQ(panel->data.state, PanelState::Hide);
    PanelMgr::HidePanel(panel, false);
    EXPECT_EQ(PanelMgr::sMaskCount, 0);
    EXPECT_FALSE(PanelMgr::HasMaskUi());
}

} // namespace
