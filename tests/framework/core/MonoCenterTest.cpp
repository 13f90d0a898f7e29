/*
 * Checks how actions queued from any thread reach the main thread, and how delays, exceptions and
 * routines behave from frame to frame. Callers queue through MonoCenter or directly on a
 * CoBehaviour component, and nothing runs until the test advances the engine by a frame. The tests
 * therefore alternate between queueing and running frames, and read frame numbers, counters or the
 * log afterwards. The last test covers a process-wide set of names that lets a piece of start-up
 * code run once.
 */
#include "framework/core/MonoCenter.h"
#include "framework/core/BoolLock.h"
#include "framework/core/CoBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameElement.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Corvane::BoolLock;
using Corvane::CoBehaviour;
using Corvane::MonoCenter;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Never ends by itself, so it counts until it is stopped. It waits before it counts, so after two
// frames the counter is 2. The counter is held by reference and has to outlive the routine.
engine::Routine CountFrames(int& counter) {
    for (;;) {
        co_await engine::NextFrame();
        ++counter;
    }
}

class MonoCenterTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the engine exists already, but the scene file
    // is in place before a test loads it.
    MonoCenterTest() {
        std::filesystem::create_directories(mAssets.Path() / "scenes");
        std::ofstream(mAssets.File("scenes/Empty.json")) << R"({"objects":[{"name":"floor"}]})";
    }

    /// A frame number, or -1 while the action has not run.
    std::function<void()> Mark(int64_t& frame) {
        return [this, &frame] { frame = mEngine.GetClock().FrameCount(); };
    }

    testsupport::TempDir mData;
    testsupport::TempDir mAssets;
    engine::Engine mEngine{engine::EngineOptions{mData.Str(), mAssets.Str(), 1}};
    testsupport::LogCapture mLog;
};

TEST_F(MonoCenterTest, FirstUseFromAnotherThreadMakesThePersistentRunnerOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] {
        MonoCenter::RunInGameThread([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    });
    // Joining first makes sure that the action is queued, and that the worker is done before the
    // main thread touches the plain variables.
    worker.join();
    EXPECT_EQ(mEngine.FindAny("TLHostObject"), nullptr) << "only the main thread makes objects";

    // One frame has to do both: make the host object and run the action that was waiting for it.
    mEngine.RunFrame(kDt);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);
    engine::SceneObject* host = mEngine.FindAny("TLHostObject");
    ASSERT_NE(host, nullptr);
    // Belonging to the persistent scene is what lets the object survive the LoadScene below, after
    // which the same pointer is expected.
    EXPECT_EQ(host->GetScene(), &mEngine.PersistentScene());
    EXPECT_NE(host->GetComponent<CoBehaviour>(), nullptr);

    ASSERT_TRUE(mEngine.LoadScene("Empty"));
    MonoCenter::RunInGameThread([&] { ++runs; });
    mEngine.RunFrame(kDt);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(mEngine.FindAny("TLHostObject"), host);
}

TEST_F(MonoCenterTest, ShortDelaysRunNextFrameAndLongerOnesWhenGameTimeHasCome) {
    auto* mono = mEngine.CreateObject("runner")->AddComponent<CoBehaviour>();
    // Three frames have passed, so "next frame" means frame 4 in the checks below.
    mEngine.RunFrames(3, kDt);

    int64_t tiny = -1;
    int64_t half = -1;
    int64_t outer = -1;
    int64_t inner = -1;
    const double queuedAt = mEngine.GetClock().GameTime();
    // Half a millisecond is treated like no delay at all and runs in the very next frame.
    mono->DelayCall(Mark(tiny), 0.0005f);
    mono->DelayCall(Mark(half), 0.5f);
    mono->DelayCall(
        [&] {
            outer = mEngine.GetClock().FrameCount();
            mono->DelayCall(Mark(inner), 0.0f);
        },
        0.0f);

    mEngine.RunFrame(kDt);
    EXPECT_EQ(tiny, 4);
    EXPECT_EQ(outer, 4);
    EXPECT_EQ(inner, -1) << "queued during the batch: waits for the next frame";
    mEngine.RunFrame(kDt);
    EXPECT_EQ(inner, 5);

    double previous = mEngine.GetClock().GameTime();
    // The half second is due after about 30 frames; the limit of 100 keeps a lost action from
    // looping forever. previous ends up as the time of the frame before the one that ran it, so
    // the two checks below pin down the first due frame.
    while (half < 0 && mEngine.GetClock().FrameCount() < 100) {
        previous = mEngine.GetClock().GameTime();
        mEngine.RunFrame(kDt);
    }
    ASSERT_GE(half, 0);
    EXPECT_GE(mEngine.GetClock().GameTime(), queuedAt + 0.5);
    EXPECT_LT(previous, queuedAt + 0.5) << "ran later than the first due frame";

    // Game time stands still at time scale 0, and so do delayed actions.
    int64_t paused = -1;
    mono->DelayCall(Mark(paused), 0.1f);
    mEngine.GetClock().SetTimeScale(0.0f);
    // At normal speed these 30 frames would be half a second, five times the delay.
    mEngine.RunFrames(30, kDt);
    EXPECT_EQ(paused, -1);
    mEngine.GetClock().SetTimeScale(1.0f);
    // Seven frames are about 0.117 s of game time, just past the 0.1 s delay.
    mEngine.RunFrames(7, kDt);
    EXPECT_GT(paused, 0);
}

TEST_F(MonoCenterTest, ActionsFromManyThreadsRunOnceEachOnTheMainThread) {
    MonoCenter::RunInGameThread([] {});
    mEngine.RunFrame(kDt); // the runner exists from here on

    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    std::vector<std::atomic<int>> runs(kThreads * kPerThread);
    std::atomic<int> offMain{0};
    std::atomic<int> done{0};
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Gives each action a slot of its own: thread 2 with i = 5 gets 2 * 500 + 5 =
                // 1005, and the last of the 4000 is 3999.
                const int index = t * kPerThread + i;
                // The index is captured by value because the loop has moved on when the action
                // runs. Even values of i queue without delay and odd ones with 0.05 s, so both
                // kinds are under way at once.
                MonoCenter::RunInGameThread(
                    [&, index] {
                        if (std::this_thread::get_id() != mainThread) {
                            ++offMain;
                        }
                        ++runs[index];
                    },
                    i % 2 == 0 ? 0.0f : 0.05f);
            }
            ++done;
        });
    }
    // Frames run while the threads are still queueing.
    while (done.load() < kThreads) {
        mEngine.RunFrame(kDt);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Ten frames are about 0.167 s, enough for the delayed actions queued last, which need 0.05 s.
    mEngine.RunFrames(10, kDt);

    EXPECT_EQ(offMain.load(), 0);
    int wrong = 0;
    for (const auto& count : runs) {
        // Adds up the slots that are not exactly 1, so lost and repeated actions both count and
        // give one failure, not thousands.
        wrong += count.load() == 1 ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << "actions not run exactly once";
}

TEST_F(MonoCenterTest, AThrowingActionIsLoggedAndTheRestRunNextFrame) {
    auto* mono = mEngine.CreateObject("runner")->AddComponent<CoBehaviour>();
    std::vector<std::string> order;
    mono->DelayCall([&] { order.push_back("first"); }, 0.0f);
    mono->DelayCall([] { throw std::runtime_error("boom"); }, 0.0f);
    // An empty action among the others: it has to be passed over without an error and without
    // holding up "after".
    mono->DelayCall({}, 0.0f);
    mono->DelayCall([&] { order.push_back("after"); }, 0.0f);
    mono->DelayCall([&] { order.push_back("delayed"); }, 0.01f);

    mEngine.RunFrame(kDt);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    // One line for the one throw, saying what was put off and what the action threw.
    const std::vector<std::string> errors = mLog.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Corvane] -->CoBehaviour: a queued action failed; the rest of this frame's "
                             "actions run next frame. boom "),
              std::string::npos)
        << errors[0];

    mEngine.RunFrame(kDt);
    // The thrower is not tried again. The 0.01 s of "delayed" is less than one frame, so it is due
    // by now as well, but comes behind the actions put off from the frame before.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after", "delayed"}));
}

TEST_F(MonoCenterTest, RoutinesStopByNameByHandleAndOnClearData) {
    int a1 = 0;
    int a2 = 0;
    int b = 0;
    MonoCenter::StartRoutine(CountFrames(a1), "a");
    // Two routines may share a name, and stopping by that name has to stop both.
    MonoCenter::StartRoutine(CountFrames(a2), "a");
    engine::RoutineHandle bHandle = MonoCenter::StartRoutine(CountFrames(b), "b");
    mEngine.RunFrames(2, kDt);
    EXPECT_EQ(a1, 2);
    EXPECT_EQ(a2, 2);

    MonoCenter::StopCroutin("a");
    mEngine.RunFrames(2, kDt);
    EXPECT_EQ(a1, 2);
    EXPECT_EQ(a2, 2);
    // Two frames before the stop and two after it: b goes on counting while the routines named "a"
    // stand still.
    EXPECT_EQ(b, 4);
    MonoCenter::StopCroutin(bHandle);
    mEngine.RunFrame(kDt);
    EXPECT_EQ(b, 4);

    int c = 0;
    int unnamed = 0;
    MonoCenter::StartRoutine(CountFrames(c), "c");
    MonoCenter::StartRoutine(CountFrames(unnamed));
    mEngine.RunFrame(kDt);
    // MonoCenter is not called here: the event on the Default table alone has to stop its
    // routines, named or not. Each had counted one frame before it.
    Corvane::EventCenter::Get(Corvane::GameElement::Default)->Dispatch(Corvane::EventId::kClearData);
    mEngine.RunFrames(2, kDt);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(unnamed, 1);
}

TEST(BoolLockTest, TheFirstEntryProceedsAndEveryLaterOneStops) {
    // Names stay taken for the life of the process: a repeated run needs a fresh one.
    static int sRun = 0;
    const std::string name = "BoolLockTest.Init." + std::to_string(++sRun);
    int starts = 0;
    auto start = [&] {
        // Enter gives true when the name is already taken, so true means turn back. The first call
        // takes the name, gets false and goes on to count.
        if (BoolLock::Enter(name)) {
            return;
        }
        ++starts;
    };
    // Asking must not take the name, or the first start below would already turn back and starts
    // would stay 0.
    EXPECT_FALSE(BoolLock::Contains(name));
    start();
    start();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(BoolLock::Contains(name));
    EXPECT_FALSE(BoolLock::Contains("BoolLockTest.Other"));
}

} // namespace
