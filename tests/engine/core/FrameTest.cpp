/*
 * Pins down the order of work inside an engine frame and the lifetime rules that depend on it:
 * component hooks, module phases, fixed steps, timers, deferred destruction, application events
 * and which engine is current. Components and modules defined here push a short label for their
 * hooks into one shared trace, so calls from different sources end up in a single sequence. The
 * fixture empties the trace before each test, and the tests compare it with an expected list or
 * look up positions in it. Adding a component already calls hooks, so some tests empty it again
 * before the frame they examine.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/InputEvent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> gTrace;

/// Records every hook it sees, prefixed by its label.
class Recorder : public ComponentOf<Recorder> {
public:
    std::string label = "r";
    void Awake() override { gTrace.push_back(label + ".Awake"); }
    void OnEnable() override { gTrace.push_back(label + ".OnEnable"); }
    void Start() override { gTrace.push_back(label + ".Start"); }
    void FixedUpdate() override { gTrace.push_back(label + ".FixedUpdate"); }
    void Update() override { gTrace.push_back(label + ".Update"); }
    void LateUpdate() override { gTrace.push_back(label + ".LateUpdate"); }
    void OnDisable() override { gTrace.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gTrace.push_back(label + ".OnDestroy"); }
    void OnInputEvent(const InputEvent& e) override {
        // Indexed by the number of the event type, so the names have to stay in the numeric order
        // of the types, with one for each type that can arrive.
        static const char* kNames[] = {"Press", "Drag", "Release", "Layout", "Repaint"};
        gTrace.push_back(label + ".Input." + kNames[static_cast<int>(e.type)]);
    }
};

class TraceModule : public EngineModule {
public:
    // Names a phase for each hook overridden below, so a frame with one fixed step leaves six
    // module entries in the trace.
    FramePhases Phases() const override {
        return {FramePhase::FrameBegin, FramePhase::FixedStep, FramePhase::AfterUpdate,
                FramePhase::Layout,     FramePhase::Render,    FramePhase::FrameEnd};
    }
    void OnFrameBegin() override { gTrace.push_back("module.FrameBegin"); }
    void OnFixedStep(float) override { gTrace.push_back("module.FixedStep"); }
    void OnAfterUpdate(float, float) override { gTrace.push_back("module.AfterUpdate"); }
    void OnLayout() override { gTrace.push_back("module.Layout"); }
    void OnRender() override { gTrace.push_back("module.Render"); }
    void OnFrameEnd() override { gTrace.push_back("module.FrameEnd"); }
};

/// In Start: adds a second recorder and starts a repeating call with first delay 0.
class Spawner : public ComponentOf<Spawner> {
public:
    void Start() override {
        gTrace.push_back("spawner.Start");
        // Runs while the start pass is under way. The label is set only after AddComponent
        // returns, so the child's Awake and OnEnable are traced under the default "r" and its
        // later hooks under "child".
        Object().AddComponent<Recorder>()->label = "child";
        Repeat("Tick", 0.0, 1.0, [] { gTrace.push_back("spawner.Tick"); });
    }
    void Update() override { gTrace.push_back("spawner.Update"); }
};

/// A base that gives its hooks to the concrete component below it, which overrides none itself.
class TickingBase : public Component {
public:
    void Update() override { gTrace.push_back("base.Update"); }
    void OnInputEvent(const InputEvent&) override { gTrace.push_back("base.Input"); }
};
// The second template argument puts TickingBase between Component and this class. The class is
// empty, so its Update and input entries can come only through the base.
class InheritsHooks : public ComponentOf<InheritsHooks, TickingBase> {};

/// Overrides no per-frame hook at all.
class Quiet : public ComponentOf<Quiet> {};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace.clear(); }
};

} // namespace

TEST_F(FrameTest, PhasesRunInTheContractOrder) {
    Engine engine;
    TraceModule module;
    engine.AddModule(&module);
    engine.CreateObject("a")->AddComponent<Recorder>()->label = "a";
    // Drops the Awake and OnEnable entries made while the component was being added, before its
    // label was set.
    gTrace.clear();

    // 0.02 s frames: exactly one fixed step per frame.
    engine.RunFrame(0.02f);
    // Input goes to started components only, so the first frame's events reach nobody.
    std::vector<std::string> expected = {
        "module.FrameBegin",  "a.Start",      "a.FixedUpdate", "module.FixedStep", "a.Update",
        "module.AfterUpdate", "a.LateUpdate", "module.Layout", "module.Render",    "module.FrameEnd"};
    EXPECT_EQ(gTrace, expected);

    gTrace.clear();
    // An event queued between frames is delivered in the next one, after FrameBegin and before the
    // fixed step. Layout and Repaint follow it without being queued, and they arrive because the
    // component has started by now.
    engine.QueueInput(InputEventType::Press, {10, 20});
    engine.RunFrame(0.02f);
    expected = {"module.FrameBegin", "a.Input.Press",    "a.Input.Layout", "a.Input.Repaint",
                "a.FixedUpdate",     "module.FixedStep", "a.Update",       "module.AfterUpdate",
                "a.LateUpdate",      "module.Layout",    "module.Render",  "module.FrameEnd"};
    EXPECT_EQ(gTrace, expected);
    EXPECT_TRUE(engine.Pointer().down);
    // The module is declared after the engine and so is destroyed before it; taking it out here
    // keeps the engine from outliving a module it still lists.
    engine.RemoveModule(&module);
}

TEST_F(FrameTest, ComponentAddedDuringStartStartsInTheSamePassAndRepeatRunsAfterEveryStart) {
    Engine engine;
    SceneObject* obj = engine.CreateObject("spawner");
    obj->AddComponent<Spawner>();
    // Created after the spawner, yet its Start must still come before the spawner's Tick: a first
    // delay of 0 doesn't make the repeating call run inside the start pass.
    engine.CreateObject("late")->AddComponent<Recorder>()->label = "other";
    gTrace.clear();

    engine.RunFrame(1.0f / 60.0f);
    std::vector<std::string> firstFrame(gTrace.begin(), gTrace.end());
    // Gives the index of the first matching entry, or -1 if there is none. Since -1 would satisfy
    // a less-than check, child.Start and spawner.Tick are asserted to be present before they are
    // compared.
    auto pos = [&](const std::string& s) {
        auto it = std::find(firstFrame.begin(), firstFrame.end(), s);
        return it == firstFrame.end() ? -1 : static_cast<int>(it - firstFrame.begin());
    };
    ASSERT_GE(pos("child.Start"), 0);
    ASSERT_GE(pos("spawner.Tick"), 0) << "a first delay of 0 runs in this frame's timer pass";
    EXPECT_LT(pos("child.Start"), pos("spawner.Update"));
    EXPECT_LT(pos("other.Start"), pos("spawner.Tick"));
    EXPECT_LT(pos("child.Start"), pos("spawner.Tick"));
    EXPECT_GT(pos("spawner.Tick"), pos("child.Update")) << "the timer pass follows Update";
}

TEST_F(FrameTest, FixedStepsFollowGameTimeAndAreCappedPerFrame) {
    Engine engine;
    engine.CreateObject("a")->AddComponent<Recorder>()->label = "a";
    auto fixedCount = [] { return std::count(gTrace.begin(), gTrace.end(), std::string("a.FixedUpdate")); };

    engine.RunFrame(0.1f); // 5 steps
    EXPECT_EQ(fixedCount(), 5);
    gTrace.clear();
    engine.RunFrame(2.0f); // cut to 0.333 s: 16 steps
    EXPECT_EQ(fixedCount(), 16);
    // 0.1 s from the first frame plus the 0.333 s kept of the second. 0.333 / 0.02 is 16.65, so 16
    // whole steps fit into that frame and the rest is carried over.
    EXPECT_NEAR(engine.GetClock().GameTime(), 0.433, 1e-6);
    gTrace.clear();
    engine.GetClock().SetTimeScale(0.0f);
    engine.RunFrame(0.1f);
    EXPECT_EQ(fixedCount(), 0);
    // Real time takes the frames uncut and unscaled: 0.1 + 2.0 + 0.1 = 2.2.
    EXPECT_NEAR(engine.GetClock().RealTime(), 2.2, 1e-6);
}

TEST_F(FrameTest, DeactivationAndDestructionCallTheirHooksAndHandlesGoNull) {
    Engine engine;
    SceneObject* parent = engine.CreateObject("parent");
    SceneObject* child = engine.CreateObject("child", parent);
    auto* rec = child->AddComponent<Recorder>();
    rec->label = "c";
    engine.RunFrame(0.02f);

    gTrace.clear();
    // The change reaches the child's component within this call; no frame is needed for its
    // OnDisable.
    parent->SetActive(false);
    EXPECT_EQ(gTrace, std::vector<std::string>{"c.OnDisable"});
    EXPECT_FALSE(child->ActiveInHierarchy());
    engine.RunFrame(0.02f);
    EXPECT_EQ(gTrace.size(), 1u) << "inactive objects get no updates";
    parent->SetActive(true);

    // Unlike raw pointers, handles can still be tested once their targets are gone. Both refer to
    // things below the parent, so they also show that destroying it takes the child and the
    // child's components along.
    Handle<SceneObject> childHandle(child);
    Handle<Recorder> recHandle(rec);
    gTrace.clear();
    struct Killer : ComponentOf<Killer> {
        Handle<SceneObject> target;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (target) {
                GetEngine().Destroy(target.Get());
                sawAliveAfterDestroy = target.Get() != nullptr;
            }
        }
    };
    // Sits on an object of its own outside the parent, so this raw pointer stays valid after the
    // frame that destroys the target.
    auto* killer = engine.CreateObject("killer")->AddComponent<Killer>();
    killer->target = parent;
    engine.RunFrame(0.02f); // killer starts and destroys in Update; the destruction happens at frame end
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recHandle);
    EXPECT_EQ(engine.Find("parent"), nullptr);
    EXPECT_NE(std::find(gTrace.begin(), gTrace.end(), "c.OnDestroy"), gTrace.end());
}

TEST_F(FrameTest, PostedWorkFromAnotherThreadRunsInTheFirstPhase) {
    Engine engine;
    int ran = 0;
    std::thread worker([&] { engine.Post([&] { ++ran; }); });
    // Joining first makes sure the work is queued before the check. It also makes a plain int
    // enough, as the posted closure runs later in RunFrame on this thread.
    worker.join();
    EXPECT_EQ(ran, 0);
    engine.RunFrame(0.02f);
    EXPECT_EQ(ran, 1);
}

TEST_F(FrameTest, PersistentObjectsSurviveASceneChange) {
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "scenes");
    std::ofstream(assets.Path() / "scenes" / "Next.json") << R"({"objects": [{"name": "next"}]})";
    Engine engine(EngineOptions{"", assets.Str(), 1});
    SceneObject* keep = engine.CreateObject("[Keep]");
    engine.MarkPersistent(keep);
    engine.CreateObject("gone");
    Handle<SceneObject> keepHandle(keep);
    // Called between frames, so the switch is complete when the call returns and the checks need
    // no RunFrame. A call made from a component's Update waits for the end of that frame instead.
    ASSERT_TRUE(engine.LoadScene("Next"));
    EXPECT_TRUE(keepHandle);
    EXPECT_EQ(engine.Find("gone"), nullptr);
    EXPECT_EQ(engine.Find("[Keep]"), keep);
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
}

TEST_F(FrameTest, HooksInheritedFromAnIntermediateBaseStillRun) {
    Engine engine;
    SceneObject* object = engine.CreateObject("o");
    object->AddComponent<Quiet>();
    object->AddComponent<InheritsHooks>();
    engine.RunFrame(0.02f);
    engine.Destroy(object->GetComponent<Quiet>());
    engine.RunFrame(0.02f);
    // The Quiet component's slot is compacted away; the hooks of the one behind it must follow it.
    engine.CreateObject("later")->AddComponent<Quiet>();
    engine.RunFrame(0.02f);
    // Three frames give three updates. The first frame's input comes before the component has
    // started, so only two frames deliver Layout and Repaint, which makes 4.
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "base.Update"), 3);
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "base.Input"), 4)
        << "layout and repaint each frame once started";
}

TEST_F(FrameTest, TheNewestLiveEngineIsCurrentWhateverOrderEnginesEndIn) {
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::TryCurrent(), second.get());
    first.reset();
    EXPECT_EQ(Engine::TryCurrent(), second.get()) << "ending an older engine leaves the newer one current";
    // Made and ended while the first engine is already gone, so the fallback has to be the newest
    // engine still alive, which is the second.
    auto third = std::make_unique<Engine>();
    third.reset();
    EXPECT_EQ(Engine::TryCurrent(), second.get());
    second.reset();
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

namespace {
/// Destroys itself as soon as it wakes, like a second copy of a single receiver.
class SelfDestroying : public ComponentOf<SelfDestroying> {
public:
    // The destruction is deferred, so Awake returns into AddComponent with the component still
    // alive, and OnEnable follows as usual.
    void Awake() override {
        gTrace.push_back("self.Awake");
        GetEngine().Destroy(this);
    }
    void OnEnable() override { gTrace.push_back("self.OnEnable"); }
    void OnDestroy() override { gTrace.push_back("self.OnDestroy"); }
};
} // namespace

TEST_F(FrameTest, AComponentDestroyedFromItsOwnAwakeOutsideAFrameGoesInTheNextFrame) {
    Engine engine;
    SceneObject* object = engine.CreateObject("receiver");
    SelfDestroying* added = object->AddComponent<SelfDestroying>();
    Handle<Component> handle(added);
    EXPECT_TRUE(handle) << "AddComponent hands back a live component";
    EXPECT_EQ(gTrace, (std::vector<std::string>{"self.Awake", "self.OnEnable"}));
    engine.RunFrame(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(object->GetComponent<SelfDestroying>(), nullptr);
    EXPECT_EQ(gTrace.back(), "self.OnDestroy");
    EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "self.Update"), 0);
}

namespace {
class LifeListener : public ComponentOf<LifeListener> {
public:
    std::string label = "life";
    void OnApplicationPause(bool paused) override {
        gTrace.push_back(label + (paused ? ".Pause" : ".Resume"));
    }
    void OnApplicationQuit() override { gTrace.push_back(label + ".Quit"); }
};
} // namespace

TEST_F(FrameTest, ApplicationLifeReachesActiveEnabledComponentsOnly) {
    Engine engine;
    engine.CreateObject("on")->AddComponent<LifeListener>()->label = "on";
    SceneObject* off = engine.CreateObject("off");
    off->AddComponent<LifeListener>()->label = "off";
    off->SetActive(false);
    // Keeps the default label "life", so a call that reached it would show up as an entry the
    // expected list doesn't have.
    engine.CreateObject("disabled")->AddComponent<LifeListener>()->SetEnabled(false);
    // No frame has run, so none of these components has started; the notifications reach them all
    // the same, directly within the call.
    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationPause(false);
    engine.NotifyApplicationQuit();
    EXPECT_EQ(gTrace, (std::vector<std::string>{"on.Pause", "on.Resume", "on.Quit"}));
}

TEST_F(FrameTest, StartPassGoesInCreationOrderNotActivationOrder) {
    Engine engine;
    SceneObject* sleeper = engine.CreateObject("sleeper");
    // With its object inactive, the first component is activated only after the second one exists.
    // Activation order is then second, first, while creation order is first, second, so the two
    // rules give different results.
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>()->label = "first";
    engine.CreateObject("awake")->AddComponent<Recorder>()->label = "second";
    sleeper->SetActive(true);
    gTrace.clear();
    engine.RunFrame(0.02f);
    auto pos = [](const std::string& s) {
        return std::find(gTrace.begin(), gTrace.end(), s) - gTrace.begin();
    };
    // A missing entry yields the size of the trace. This proves that second.Start is there, and
    // the next check, which needs a smaller index, then proves the same for first.Start.
    ASSERT_LT(pos("second.Start"), static_cast<long>(gTrace.size()));
    EXPECT_LT(pos("first.Start"), pos("second.Start"));
}

namespace {
/// A FrameBegin module that records its name and may remove and add modules when it runs.
class NamedModule : public EngineModule {
public:
    NamedModule(std::string name, int rank) : mName(std::move(name)), mRank(rank) {}
    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    int Rank() const override { return mRank; }
    // Records its name first, then changes the module list from inside the pass that is going
    // through it. Both changes go to the newest live engine through Engine::Current().
    void OnFrameBegin() override {
        gTrace.push_back(mName);
        if (removes != nullptr) {
            Engine::Current().RemoveModule(removes);
        }
        for (EngineModule* module : adds) {
            Engine::Current().AddModule(module);
        }
        // Emptied so that the next frame doesn't add the same modules again.
        adds.clear();
    }
    EngineModule* removes = nullptr;
    std::vector<EngineModule*> adds;

private:
    std::string mName;
    int mRank;
};
} // namespace

TEST_F(FrameTest, ModulesOfAPhaseRunByRankThenInTheOrderTheyWereAdded) {
    Engine engine;
    NamedModule late("late", 5);
    NamedModule firstOfZero("zero.a", 0);
    NamedModule secondOfZero("zero.b", 0);
    // The expected traces put this rank before both 0 and -1, so the module runs first although it
    // is added last.
    NamedModule transport("transport", EngineModule::kTransportRank);
    for (EngineModule* m :
         std::initializer_list<EngineModule*>{&late, &firstOfZero, &secondOfZero, &transport}) {
        engine.AddModule(m);
    }
    engine.AddModule(&late); // a second add changes nothing
    engine.RunFrame(0.02f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"transport", "zero.a", "zero.b", "late"}));

    // A module removed by an earlier one of the same phase is not called in it.
    gTrace.clear();
    // Rank 0 runs before rank 5, so the removal happens in the same pass before the turn of the
    // removed module comes.
    firstOfZero.removes = &late;
    engine.RunFrame(0.02f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"transport", "zero.a", "zero.b"}));

    // One that removes itself runs no more; modules added during a pass wait for the next one, whether
    // their rank puts them before or after the module that added them.
    gTrace.clear();
    NamedModule early("early", -1);
    NamedModule last("last", 9);
    firstOfZero.removes = &firstOfZero;
    secondOfZero.adds = {&early, &last};
    engine.RunFrame(0.02f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"transport", "zero.a", "zero.b"}));
    gTrace.clear();
    engine.RunFrame(0.02f);
    // The added modules now sit where their ranks put them: -1 before 0, and 9 at the end. zero.a
    // is gone because it removed itself one frame earlier.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"transport", "early", "zero.b", "last"}));
    // These locals are destroyed before the engine, so the ones still registered are taken out;
    // late and firstOfZero already left during the passes above.
    for (EngineModule* m : std::initializer_list<EngineModule*>{&secondOfZero, &transport, &early, &last}) {
        engine.RemoveModule(m);
    }
}
