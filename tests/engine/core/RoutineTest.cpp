/*
 * Checks routines, which are C++ coroutines started through a component, together with the
 * component's named repeating calls and single delayed calls. Frames of chosen length drive game
 * time by hand, so a test can tell in which frame a wait ends or a call falls due. The tests also
 * cover what ends such work, by handle, by name, or by deactivating or destroying the object.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class Waiter : public ComponentOf<Waiter> {
public:
    std::vector<double> wakes;
    int frames = 0;

    Routine WaitTwice(double seconds) {
        co_await Wait(seconds);
        wakes.push_back(GetEngine().GetClock().GameTime());
        co_await Wait(seconds);
        wakes.push_back(GetEngine().GetClock().GameTime());
    }
    Routine CountFrames() {
        // Has no end of its own, so it runs until something stops it, and frames then shows how
        // many times it was resumed.
        for (;;) {
            co_await NextFrame();
            ++frames;
        }
    }
};

constexpr float kDt = 1.0f / 60.0f;

} // namespace

TEST(RoutineTest, StartingRunsToTheFirstSuspensionAndWaitFollowsGameTime) {
    Engine engine;
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    bool ranAtOnce = false;
    // The flag is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, but reaches captures through the lambda object, which must then outlive it.
    auto body = [](bool& flag) -> Routine {
        flag = true;
        co_await Wait(0.5);
    };
    w->StartRoutine(body(ranAtOnce));
    EXPECT_TRUE(ranAtOnce);

    w->StartRoutine(w->WaitTwice(1.0));
    // 59 / 60 s is about 0.983 s, just short of the 1 s wait; the 60th frame completes it.
    engine.RunFrames(59, kDt);
    EXPECT_TRUE(w->wakes.empty());
    engine.RunFrames(1, kDt);
    ASSERT_EQ(w->wakes.size(), 1u);
    EXPECT_NEAR(w->wakes[0], 1.0, 1e-4);

    // Time scale 0: game time stands still and so does the routine.
    engine.GetClock().SetTimeScale(0.0f);
    engine.RunFrames(120, kDt);
    EXPECT_EQ(w->wakes.size(), 1u);
    engine.GetClock().SetTimeScale(2.0f);
    // 30 frames at double speed add 30 / 60 * 2 = 1 s of game time, which ends the second wait at
    // 2.0.
    engine.RunFrames(30, kDt);
    ASSERT_EQ(w->wakes.size(), 2u);
    EXPECT_NEAR(w->wakes[1], 2.0, 1e-4);
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u) << "finished routines are dropped";
}

TEST(RoutineTest, StopByHandleByDeactivationAndByDestruction) {
    Engine engine;
    SceneObject* obj = engine.CreateObject("w");
    auto* w = obj->AddComponent<Waiter>();
    RoutineHandle h = w->StartRoutine(w->CountFrames());
    engine.RunFrames(3, kDt);
    EXPECT_EQ(w->frames, 3);
    w->StopRoutine(h);
    EXPECT_FALSE(w->IsRoutineRunning(h));
    engine.RunFrames(3, kDt);
    EXPECT_EQ(w->frames, 3);

    w->StartRoutine(w->CountFrames());
    engine.RunFrame(kDt);
    obj->SetActive(false);
    // Activating again before the next frame doesn't bring the routine back: the count stays at 4
    // over three more frames.
    obj->SetActive(true);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(w->frames, 4) << "deactivating the object stops its routines";

    w->StartRoutine(w->CountFrames());
    // The count is zero with no frame run in between, so the routines stop within this call.
    engine.Destroy(obj);
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0u);
}

TEST(RoutineTest, RepeatingCallsByName) {
    Engine engine;
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    engine.RunFrame(kDt);
    int saves = 0;
    int ticks = 0;
    // Started outside the timer pass with a first delay of 0: called in the next pass.
    w->Repeat("SaveData", 0.0, 1.0, [&] { ++saves; });
    w->Repeat("Tick", 0.0, 1.0, [&] { ++ticks; });
    w->Repeat("Tick", 0.0, 1.0, [&] { ++ticks; });
    engine.RunFrame(kDt);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ticks, 2) << "a second start of a running name adds a second call";

    engine.RunFor(2.0, kDt);
    // One call in the frame above plus two in these 2 s gives 3; the doubled Tick gives 2 + 2 * 2
    // = 6.
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(ticks, 6);

    w->CancelRepeat("Tick");
    EXPECT_FALSE(w->IsRepeating("Tick"));
    EXPECT_TRUE(w->IsRepeating("SaveData"));
    engine.RunFor(1.0, kDt);
    EXPECT_EQ(ticks, 6) << "cancel by name stops every call of that name";
    EXPECT_EQ(saves, 4);

    // A call may cancel itself, as the timed modes do.
    int countdown = 3;
    w->Repeat("CountDown", 0.0, 1.0, [&] {
        // Goes 3, 2, 1, 0, so the third call cancels the entry that is being run at that moment.
        if (--countdown <= 0) {
            w->CancelRepeat("CountDown");
        }
    });
    engine.RunFor(5.0, kDt);
    EXPECT_EQ(countdown, 0);
    EXPECT_FALSE(w->IsRepeating("CountDown"));
}

TEST(RoutineTest, ALongFrameMakesEveryOwedCall) {
    Engine engine;
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    int calls = 0;
    w->Repeat("Fast", 0.1, 0.1, [&] { ++calls; });
    // Calls fall due at 0.1, 0.2 and 0.3 s, and all three are made in this one frame.
    engine.RunFrame(0.3f);
    EXPECT_EQ(calls, 3);
    int once = 0;
    w->Invoke("Once", 0.2, [&] { ++once; });
    engine.RunFor(1.0, kDt);
    EXPECT_EQ(once, 1);
}

TEST(RoutineTest, DisablingTheComponentLeavesItsRoutinesAndRepeatsRunning) {
    Engine engine;
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->CountFrames());
    int ticks = 0;
    w->Repeat("Tick", 0.0, kDt, [&] { ++ticks; });
    engine.RunFrames(2, kDt);
    w->SetEnabled(false);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(w->frames, 5) << "only destruction and deactivation of its object stop a routine";
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(w->StartRoutine(w->CountFrames())) << "a disabled component may start routines";
    // The first counting routine is still running, so the new one makes two.
    EXPECT_EQ(engine.GetScheduler().RoutineCount(), 2u);
}
