#include "framework/ui/UIMgr.h"

#include "engine/core/SceneObject.h"
#include "framework/core/ManagerRegister.h"
#include "framework/ui/MainPanel.h"
#include "framework/ui/SceneMgr.h"
#include "framework/ui/WinMgr.h"
#include "tests/framework/ui/UiAssetsFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>
#include <vector>

using Corvane::UIMgr;
using Corvane::ULifeState;
using Corvane::UViewFactory;
using Corvane::UViewOrder;

namespace {

std::vector<std::string>* gHooks = nullptr;

/// A view that records each hook it gets, with the state the view is in at the time.
template <UViewOrder Layer, const char* Template> class RecordingView : public Corvane::UViewBase {
public:
    std::string moduleName() const override { return "views"; }
    std::string templateName() const override { return Template; }
    UViewOrder uiLayer() const override { return Layer; }
    bool OnOpenRequest() override { return Note("OnOpenRequest"), allowOpen; }
    void OnInit() override { Note("OnInit"); }
    void OnHide() override { Note("OnHide"); }
    void OnClose() override {
        Note("OnClose");
        UViewBase::OnClose();
    }
    void OnAnimOutEnd() override {}
    bool allowOpen = true;

private:
    void Note(const char* hook) {
        if (gHooks != nullptr) {
            gHooks->push_back(std::string(hook) + " " + std::to_string(static_cast<int>(uiLifeState)));
        }
    }
};

constexpr char kBack[] = "Back";
constexpr char kFront[] = "Front";
constexpr char kScreen[] = "Screen";
constexpr char kMissing[] = "Missing";
using BackView = RecordingView<UViewOrder::Base, kBack>;
using MiddleView = RecordingView<UViewOrder::Middle, kFront>;
using ScreenView = RecordingView<UViewOrder::Screen, kScreen>;
using MissingView = RecordingView<UViewOrder::Middle, kMissing>;

class UIMgrTest : public uiframework::UiAssetsFixture {
protected:
    UIMgrTest() {
        WriteModule("views", {"Back", "Front", "Screen"});
        gHooks = &mHooks;
    }
    ~UIMgrTest() override { gHooks = nullptr; }

    int Copies(const std::string& name) const {
        int count = 0;
        for (const char* canvas : {"BottomCanvas", "MiddleCanvas", "TopCanvas", "ScreenCanvas"}) {
            if (engine::SceneObject* parent = mEngine.FindAny(canvas)) {
                for (const auto& child : parent->Children()) {
                    count += child->Name() == name && !child->IsDestroyed() ? 1 : 0;
                }
            }
        }
        return count;
    }

    std::vector<std::string> mHooks;
};

TEST_F(UIMgrTest, AViewGoesThroughItsLifeStatesInOrder) {
    UIMgr& ui = UIMgr::instance();
    ui.Open<MiddleView>();
    MiddleView* view = UViewFactory::Get<MiddleView>();
    // The module loads in the next frame, never inside the caller's.
    EXPECT_EQ(view->uiLifeState, ULifeState::Loading);
    EXPECT_EQ(view->viewObject.Get(), nullptr);
    mEngine.RunFrame(kFrame);

    ASSERT_NE(view->viewObject.Get(), nullptr);
    EXPECT_EQ(view->uiLifeState, ULifeState::Showing);
    EXPECT_TRUE(view->viewObject->ActiveInHierarchy());
    EXPECT_EQ(view->viewObject->Parent()->Name(), "MiddleCanvas");
    EXPECT_EQ(UViewFactory::Find<MiddleView>(), view);
    EXPECT_EQ(view->rectTransform->SizeDelta(), (engine::Vector2{200, 200}));

    ui.Hide<MiddleView>();
    EXPECT_EQ(view->uiLifeState, ULifeState::Hide);
    EXPECT_FALSE(view->viewObject->ActiveSelf());
    ui.Open<MiddleView>(); // shown again without a second OnInit
    EXPECT_EQ(view->uiLifeState, ULifeState::Showing);
    ui.Open<MiddleView>(); // already showing: not even asked
    ui.Close<MiddleView>();
    EXPECT_EQ(view->uiLifeState, ULifeState::None);
    EXPECT_EQ(UViewFactory::Find<MiddleView>(), nullptr);
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(Copies("Front"), 0);

    // The module stays loaded: a closed view comes back at once.
    ui.Open<MiddleView>();
    EXPECT_EQ(view->uiLifeState, ULifeState::Showing);
    EXPECT_EQ(Copies("Front"), 1);

    const int inited = static_cast<int>(ULifeState::Inited);
    const int showing = static_cast<int>(ULifeState::Showing);
    const int hidden = static_cast<int>(ULifeState::Hide);
    const int none = static_cast<int>(ULifeState::None);
    const std::vector<std::string> expected = {
        "OnOpenRequest " + std::to_string(none), "OnInit " + std::to_string(inited),
        "OnHide " + std::to_string(hidden),      "OnOpenRequest " + std::to_string(hidden),
        "OnClose " + std::to_string(showing),    "OnOpenRequest " + std::to_string(none),
        "OnInit " + std::to_string(inited),
    };
    EXPECT_EQ(mHooks, expected);
}

TEST_F(UIMgrTest, OpeningTwiceWhileTheModuleLoadsMakesOneCopy) {
    UIMgr::instance().Open<MiddleView>();
    UIMgr::instance().Open<MiddleView>();
    UIMgr::instance().PreLoad<MiddleView>();
    mEngine.RunFrames(2, kFrame);
    EXPECT_EQ(Copies("Front"), 1);
    EXPECT_EQ(std::count(mHooks.begin(), mHooks.end(),
                         "OnInit " + std::to_string(static_cast<int>(ULifeState::Inited))),
              1);
}

TEST_F(UIMgrTest, ViewsLayerByTheirOrder) {
    UIMgr& ui = UIMgr::instance();
    // Opened top first, so that hierarchy order alone would put it at the bottom.
    ui.Open<ScreenView>();
    ui.Open<MiddleView>();
    ui.Open<BackView>();
    mEngine.RunFrame(kFrame);

    struct Case {
        Corvane::UViewBase* view;
        const char* canvas;
        int sortingOrder;
    };
    const std::vector<Case> cases = {
        {UViewFactory::Get<BackView>(), "BottomCanvas", 200},
        {UViewFactory::Get<MiddleView>(), "MiddleCanvas", 300},
        {UViewFactory::Get<ScreenView>(), "ScreenCanvas", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canvas);
        ASSERT_NE(c.view->viewObject.Get(), nullptr);
        engine::SceneObject* parent = c.view->viewObject->Parent();
        EXPECT_EQ(parent->Name(), c.canvas);
        EXPECT_EQ(parent->GetComponent<engine::Canvas>()->SortingOrder(), c.sortingOrder);
    }
    // All three cover the centre: the screen layer's view is hit first, the base layer's last.
    const auto hits = mEngine.Service<engine::EventSystem>().Raycast({360, 640});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->Name(), "Screen");
    EXPECT_EQ(hits[1].object->Name(), "Front");
    EXPECT_EQ(hits[2].object->Name(), "Back");
    EXPECT_EQ(Corvane::MainPanel::eventSystem, &mEngine.Service<engine::EventSystem>());
}

TEST_F(UIMgrTest, ARefusedOpenAndAMissingTemplateShowNothing) {
    UViewFactory::Get<MiddleView>()->allowOpen = false;
    UIMgr::instance().Open<MiddleView>();
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(UViewFactory::Get<MiddleView>()->uiLifeState, ULifeState::None);

    testsupport::LogCapture log;
    UIMgr::instance().Open<MissingView>();
    mEngine.RunFrame(kFrame);
    MissingView* missing = UViewFactory::Get<MissingView>();
    EXPECT_EQ(missing->uiLifeState, ULifeState::None);
    EXPECT_EQ(UViewFactory::Find<MissingView>(), nullptr);
    const auto errors = log.Errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("找不到预设 Missing") != std::string::npos;
    }));
}

TEST_F(UIMgrTest, DisposeClosesEveryOpenedViewOfTheModule) {
    UIMgr& ui = UIMgr::instance();
    ui.Open<MiddleView>();
    ui.Open<ScreenView>();
    mEngine.RunFrame(kFrame);
    ui.Dispose<MiddleView>();
    mEngine.RunFrame(kFrame);
    EXPECT_EQ(UViewFactory::Find<MiddleView>(), nullptr);
    EXPECT_EQ(UViewFactory::Find<ScreenView>(), nullptr);
    EXPECT_EQ(Copies("Front") + Copies("Screen"), 0);
    EXPECT_EQ(UViewFactory::Get<ScreenView>()->uiLifeState, ULifeState::None);
}

TEST(UIMgrRegistrationTest, TheThreeManagersAreRegisteredOnce) {
    testsupport::LogCapture log;
    UIMgr::RegisterManagers();
    UIMgr::RegisterManagers();
    const auto& all = Corvane::ManagerRegister::GetAll();
    for (Corvane::IManager* manager : std::vector<Corvane::IManager*>{
             &UIMgr::instance(), &Corvane::WinMgr::instance(), &Corvane::SceneMgr::instance()}) {
        int found = 0;
        for (size_t i = 0; i < all.Count(); ++i) {
            found += all.Get(i) == manager ? 1 : 0;
        }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(manager->priority(), 10);
    }
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
