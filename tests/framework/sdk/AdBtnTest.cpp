#include "framework/sdk/AdBtn.h"

#include "engine/core/SceneObject.h"
#include "engine/sdk/LocalMediation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/sdk/CorvaneAd.h"
#include "tests/framework/sdk/AdManagerFixture.h"

using Corvane::AdRuntime;
using Corvane::AdType;
using Corvane::AdUnit;
using Corvane::CorvaneAd;
using Corvane::Kit::AdBtn;

namespace {

class AdBtnTest : public adtest::AdManagerFixture {
protected:
    engine::LocalMediation& Start(float advertLength) {
        engine::MediationKnobs knobs;
        knobs.loadLatency = 0.5f;
        knobs.advertLength = advertLength;
        engine::LocalMediation& mediation = UseMediation(knobs);
        // Without auto-load: the button's own wait for an advert asks for it.
        CorvaneAd::Init(AdRuntime::Max, {AdUnit(AdType::Reward, "r1")}, false);
        return mediation;
    }

    /// A canvas "ui" holding the button "adBtn" with its parts "Show" and "Loading".
    AdBtn* MakeButton() {
        engine::SceneObject* canvas = mEngine.CreateObject("ui");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* root = mEngine.CreateObject("adBtn", canvas);
        root->SetActive(false); // wakes once its parts are set
        engine::RectTransform::Of(*root).SetSizeDelta({300, 120});
        auto* button = root->AddComponent<AdBtn>();
        for (const char* part : {"Show", "Loading"}) {
            engine::SceneObject* go = mEngine.CreateObject(part, root);
            engine::RectTransform::Of(*go).SetSizeDelta({300, 120});
            go->AddComponent<engine::Image>();
            (std::string(part) == "Show" ? button->showGo : button->loadingGo).Set(go);
        }
        button->onSuccessShowAd = [this] { mSuccess.push_back(Frame()); };
        button->onFailShowAd = [this] { mFailures.push_back(Frame()); };
        button->onBtnClick.Add(mOnClick);
        root->SetActive(true);
        return button;
    }
    engine::SceneObject* Part(const char* name) { return mEngine.FindAny(std::string("ui/adBtn/") + name); }
    std::string Click() { return mEngine.Service<engine::EventSystem>().ClickByPath("ui/adBtn/Show"); }

    std::vector<int64_t> mSuccess;
    std::vector<int64_t> mFailures;
    int mClicks = 0;
    Corvane::ActionDo::EventCallback<> mOnClick = [this] { ++mClicks; };
};

TEST_F(AdBtnTest, ShowsTheWaitThenTheButtonAndPaysAfterAWatchedAdvert) {
    engine::LocalMediation& mediation = Start(1.0f);
    AdBtn* button = MakeButton();
    mEngine.RunFrame(adtest::kDt);
    // Loading: the wait shows, and the button asked for an advert.
    EXPECT_FALSE(Part("Show")->ActiveSelf());
    EXPECT_TRUE(Part("Loading")->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !mediation.CallsOf("LoadRewardedAd").empty(); }, 1.0));

    // Ready once the advert has loaded.
    ASSERT_TRUE(RunUntil([&] { return Part("Show")->ActiveSelf(); }, 2.0));
    EXPECT_FALSE(Part("Loading")->ActiveSelf());
    EXPECT_TRUE(CorvaneAd::HasVideo());

    // A click shows the advert, once however often it is tapped meanwhile.
    EXPECT_EQ(Click(), "");
    EXPECT_EQ(mClicks, 1);
    EXPECT_FALSE(button->CanClick());
    mEngine.RunFrames(30, adtest::kDt);
    button->AdClick();
    EXPECT_EQ(mClicks, 1);

    int64_t answered = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (answered < 0 && button->CanClick()) {
                answered = Frame();
            }
            return !mSuccess.empty();
        },
        3.0));
    EXPECT_EQ(mediation.CallsOf("ShowRewardedAd").size(), 1u);
    EXPECT_EQ(mShown, 1);
    // The reward is paid on the sixth frame after the answer, not within it.
    EXPECT_EQ(mSuccess[0] - answered, 6);
    EXPECT_TRUE(mFailures.empty());
    mEngine.RunFrames(10, adtest::kDt);
    EXPECT_EQ(mSuccess.size(), 1u);
    // The advert used, the button waits for the next one, which the manager is loading.
    EXPECT_EQ(mediation.CallsOf("LoadRewardedAd").size(), 2u);
}

TEST_F(AdBtnTest, AnAdvertClosedBeforeItsRewardFailsAtOnce) {
    engine::LocalMediation& mediation = Start(3.0f);
    AdBtn* button = MakeButton();
    mEngine.RunFrame(adtest::kDt);
    ASSERT_TRUE(RunUntil([&] { return Part("Show")->ActiveSelf(); }, 2.0));
    EXPECT_EQ(Click(), "");
    ASSERT_TRUE(RunUntil([&] { return !mediation.ShowingAdUnit().empty(); }, 1.0));
    mediation.CloseShowing();
    int64_t answered = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (answered < 0 && button->CanClick()) {
                answered = Frame();
            }
            return !mFailures.empty();
        },
        2.0));
    EXPECT_EQ(mFailures[0], answered);
    mEngine.RunFrames(10, adtest::kDt);
    EXPECT_TRUE(mSuccess.empty());
    EXPECT_EQ(mShown, 0);
    EXPECT_FALSE(Part("Show")->ActiveSelf());
}

TEST_F(AdBtnTest, WithoutAnAdvertManagerAClickFailsAtOnce) {
    AdBtn* button = MakeButton(); // no manager started: the dummy has no advert
    mEngine.RunFrame(adtest::kDt);
    EXPECT_TRUE(Part("Loading")->ActiveSelf());
    button->AdClick();
    EXPECT_EQ(mFailures.size(), 1u);
    EXPECT_TRUE(button->CanClick());
    EXPECT_EQ(mClicks, 1);
}

} // namespace
