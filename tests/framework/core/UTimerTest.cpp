/*
 * Drives the timer service through engine frames and compares the frames or clock times at which
 * callbacks ran with values worked out by hand. Frame timers count their delay and gap in frames,
 * second timers in game or real seconds. Callbacks append to vectors owned by the test, which then
 * checks the record and whether the handle is still known to the service. The static calls reach
 * the service of the current engine, so an engine has to exist before a timer is started; the last
 * test covers the case where none does.
 */
#include "framework/core/UTimer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/core/ManagerRegister.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using Corvane::ActionDo;
using Corvane::ClearState;
using Corvane::TimerVo;
using Corvane::UTimer;

namespace {

using Frames = std::vector<int64_t>;

// A callback that notes the frame it runs in.
ActionDo::EventCallback<> NoteFrame(engine::Engine& engine, Frames& calls) {
    // Both captures are references, so the engine and the vector must still exist whenever the
    // timer can run.
    return [&engine, &calls] { calls.push_back(engine.GetClock().FrameCount()); };
}

// One frame timer and its expected life. The delay, count and gap go to the service unchanged; a
// count of -1 means no end, and frames is how long the case runs.
struct FrameCase {
    const char* name;
    bool late;
    int delay;
    int count;
    int gap;
    int frames;
    Frames calls;
    int64_t removedOn; // first frame after which the handle is gone; 0 while it still runs
};

TEST(UTimerTest, FrameTimersCallOnTheirFramesAndEnd) {
    // Calls fall on the multiples of the gap that lie beyond the delay: delay 3 with gap 1 starts
    // on frame 4, delay 1 with gap 3 on frame 3, and delay 0 with gap 60 on frame 60. A timer that
    // runs out is dropped one frame after its last call, so calls on 4 and 5 give a removal on 6.
    // With a count of 0 it is dropped in the first frame.
    const std::vector<FrameCase> cases = {
        {"once, on the first frame", false, 0, 1, 1, 3, {1}, 2},
        {"count 0 never calls", false, 0, 0, 1, 2, {}, 1},
        {"3 frames of delay, 2 calls", false, 3, 2, 1, 7, {4, 5}, 6},
        {"every 60 frames", false, 0, -1, 60, 180, {60, 120, 180}, 0},
        {"ActionLate counts like Action", true, 0, -1, 60, 180, {60, 120, 180}, 0},
        {"every frame from the 6th", false, 5, -1, 1, 8, {6, 7, 8}, 0},
        {"once after 20 frames", false, 20, 1, 1, 23, {21}, 22},
        {"a delay shorter than the gap does not postpone", false, 1, 2, 3, 7, {3, 6}, 7},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine; // each case on a fresh engine: the service follows it
        Frames calls;
        TimerVo* vo = c.late ? UTimer::ActionLate(NoteFrame(engine, calls), c.delay, c.count, c.gap)
                             : UTimer::Action(NoteFrame(engine, calls), c.delay, c.count, c.gap);
        ASSERT_NE(vo, nullptr);
        int64_t removedOn = 0;
        // The engine is new, so this counter equals the engine's own frame count and can be
        // compared with the recorded frames.
        for (int frame = 1; frame <= c.frames; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
            if (removedOn == 0 && !UTimer::Contains(vo)) {
                removedOn = frame;
            }
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(removedOn, c.removedOn);
        // The service's own count has to agree with Contains: one timer while the case still runs,
        // none after it ended.
        EXPECT_EQ(UTimer::current()->TimerCount(), c.removedOn == 0 ? 1 : 0);
    }
}

struct SecondCase {
    const char* name;
    bool real;
    float delay;
    int count;
    float gap;
    float timeScale;
    double runFor;          // real seconds
    std::vector<double> at; // on the timer's own clock
};

TEST(UTimerTest, SecondTimersFollowTheirClock) {
    // The first call comes at delay plus gap, so delay 2 and gap 1 give 3. At half speed 4.5 real
    // seconds hold 2.25 game seconds, enough for the calls at 1 and 2 only, while a real-time
    // timer still makes three calls in 3.5 seconds.
    const std::vector<SecondCase> cases = {
        {"three calls, once a second", false, 0, 3, 1, 1.0f, 4.5, {1, 2, 3}},
        {"first call one gap after the delay", false, 2, 1, 1, 1.0f, 4.5, {3}},
        {"game time at half speed", false, 0, -1, 1, 0.5f, 4.5, {1, 2}},
        {"real time ignores the time scale", true, 0, -1, 1, 0.5f, 3.5, {1, 2, 3}},
    };
    for (const SecondCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        engine.GetClock().SetTimeScale(c.timeScale);
        std::vector<double> at;
        auto note = [&] {
            const engine::Clock& clock = engine.GetClock();
            at.push_back(c.real ? clock.RealTime() : clock.GameTime());
        };
        if (c.real) {
            // The casts drop fractions, so a real-time case in the table needs a whole number of
            // seconds for delay and gap.
            UTimer::RealSecond(note, static_cast<int>(c.delay), c.count, static_cast<int>(c.gap));
        } else {
            UTimer::Second(note, c.delay, c.count, c.gap);
        }
        engine.RunFor(c.runFor);
        // The sizes must match before the loop, which indexes both vectors together.
        ASSERT_EQ(at.size(), c.at.size());
        for (size_t i = 0; i < at.size(); ++i) {
            // The tolerance leaves room for a call landing a little after its due time, yet is far
            // too small to hide a missed gap of 1 s or 2 s.
            EXPECT_NEAR(at[i], c.at[i], 0.07) << "call " << i;
        }
    }
}

TEST(UTimerTest, SecondTimersAreCountedInEveryPhysicsStepOfAFrame) {
    engine::Engine engine;
    std::vector<double> at;
    UTimer::Second([&] { at.push_back(engine.GetClock().GameTime()); }, 0, -1, 0.05f);
    // One long frame holds ten physics steps of 0.02 s: the timer is due three times within it.
    engine.RunFrame(0.2f);
    // A gap of 0.05 s is first covered by the third step, at 0.06. The next gap is counted from
    // that call, not from 0.05, so the calls follow at 0.12 and 0.18; a fourth would fall at 0.24,
    // beyond the frame.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.06, 1e-4);
    EXPECT_NEAR(at[1], 0.12, 1e-4);
    EXPECT_NEAR(at[2], 0.18, 1e-4);
}

TEST(UTimerTest, GameSecondTimersOfWholeStepsKeepTimeOverAnHour) {
    struct Timed {
        float gap;
        std::vector<double> at;
    };
    std::vector<Timed> timers = {{1.0f, {}}, {0.1f, {}}, {0.5f, {}}};
    engine::Engine engine;
    for (Timed& t : timers) {
        // The callback keeps a reference to its vector element, so the list must be complete
        // before this loop: growing it later could move the elements.
        UTimer::Second([&engine, &t] { t.at.push_back(engine.GetClock().GameTime()); }, 0, -1, t.gap);
    }
    constexpr int kSeconds = 3600;
    engine.RunFrames(60 * kSeconds, 1.0f / 60.0f);

    for (const Timed& t : timers) {
        SCOPED_TRACE(t.gap);
        // Read as a double, 0.1f is about 0.1000000015. Over 36000 calls that would shift the
        // expected time by about 5e-5 s, far above the 1e-9 allowed below.
        const double gap = std::round(t.gap * 10.0) / 10.0; // the decimal gap the float stands for
        ASSERT_EQ(t.at.size(), static_cast<size_t>(std::lround(kSeconds / gap)));
        double worst = 0.0;
        for (size_t k = 0; k < t.at.size(); ++k) {
            // Call k is held against (k + 1) * gap from the start, not against the call before it,
            // so small errors that add up over the hour show as well.
            worst = std::max(worst, std::fabs(t.at[k] - static_cast<double>(k + 1) * gap));
        }
        EXPECT_LT(worst, 1e-9);
    }
}

TEST(UTimerTest, APausedSecondTimerCallsOneGapAfterItResumes) {
    engine::Engine engine;
    std::vector<double> at;
    TimerVo* vo = UTimer::Second([&] { at.push_back(engine.GetClock().GameTime()); }, 0, -1, 1);
    // Calls come at 1 and 2 s, so the pause falls with half a gap still to go.
    engine.RunFor(2.5);
    ASSERT_EQ(at.size(), 2u);

    UTimer::Pause(vo);
    engine.RunFor(10.0);
    EXPECT_EQ(at.size(), 2u) << "no call while paused";

    UTimer::Resume(vo);
    const double resumedAt = engine.GetClock().GameTime();
    // A timer that kept its remaining 0.5 s would call within these 0.9 s; one that starts a whole
    // gap calls only in the 0.2 s run after them.
    engine.RunFor(0.9);
    EXPECT_EQ(at.size(), 2u) << "a resumed timer waits a whole gap, not what was left of it";
    engine.RunFor(0.2);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[2] - resumedAt, 1.0, 0.03);
}

TEST(UTimerTest, PauseResumeAndStopAll) {
    engine::Engine engine;
    Frames a;
    Frames b;
    TimerVo* first = UTimer::Action(NoteFrame(engine, a), 0, -1, 1);
    TimerVo* second = UTimer::Action(NoteFrame(engine, b), 0, -1, 1);
    engine.RunFrame(1.0f / 60.0f);
    UTimer::PauseAll();
    // These are frames 2 to 4. The timers resume in frame 5 and make one call there, with no
    // catching up for the three frames missed.
    engine.RunFrames(3);
    EXPECT_EQ(a, Frames{1});
    UTimer::ResumeAll();
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(a, (Frames{1, 5}));
    EXPECT_EQ(b, (Frames{1, 5}));

    // Stopping does not remove the timers at once: the handles stay known until the next pass,
    // which drops them without a call.
    UTimer::StopAll();
    EXPECT_TRUE(UTimer::Contains(first)) << "a stopped timer ends at its next pass";
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(a, (Frames{1, 5}));
    EXPECT_FALSE(UTimer::Contains(first));
    EXPECT_FALSE(UTimer::Contains(second));
    EXPECT_EQ(UTimer::current()->TimerCount(), 0);
}

TEST(UTimerTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    engine::Engine engine;
    testsupport::LogCapture log;
    Frames before;
    Frames after;
    UTimer::Action(NoteFrame(engine, before), 0, 1, 1);
    // It sits between two other timers, so the last one shows that the pass goes on after a throw.
    // The count of 2 shows that a throw does not end the timer: it throws in frame 1 and again in
    // frame 2.
    UTimer::Action([] { throw std::runtime_error("timer boom"); }, 0, 2, 1);
    UTimer::Action(NoteFrame(engine, after), 0, 1, 1);
    engine.RunFrames(2);

    EXPECT_EQ(before, Frames{1});
    EXPECT_EQ(after, Frames{1});
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u) << "one line per throw";
    for (const std::string& line : errors) {
        // The framework's line of the exception's message, then its call stack.
        EXPECT_NE(line.find("[Corvane] --> timer boom "), std::string::npos) << line;
    }
}

TEST(UTimerTest, AHandleRecycledDuringAPassIsNotCalledForItsOldTimer) {
    engine::Engine engine;
    Frames bCalls;
    Frames cCalls;
    TimerVo* b = nullptr;
    TimerVo* c = nullptr;
    UTimer::Action(
        [&] {
            // b is still null when this lambda is made; it is read through the reference in the
            // first pass, after the assignment below has filled it.
            UTimer::Remove(b);
            c = UTimer::Action(NoteFrame(engine, cCalls), 0, 1, 1);
        },
        0, 1, 1);
    b = UTimer::Action(NoteFrame(engine, bCalls), 0, 1, 1);
    engine.RunFrame(1.0f / 60.0f);
    // Both timers had the same address within one pass, so a pass that recognised timers by
    // address alone would call the new one in the old one's place.
    ASSERT_EQ(c, b) << "the pool hands the removed handle out again";
    EXPECT_TRUE(bCalls.empty());
    EXPECT_TRUE(cCalls.empty()) << "a timer made in this pass waits for the next one";
    engine.RunFrames(2);
    // The second timer was made in the pass of frame 1, so its single call falls in frame 2.
    EXPECT_EQ(cCalls, Frames{2});
}

TEST(UTimerTest, ClearDataDropsEveryTimerAndStaleHandlesAreIgnored) {
    engine::Engine engine;
    Frames calls;
    TimerVo* stale = UTimer::Action(NoteFrame(engine, calls), 0, -1, 1);
    UTimer* service = UTimer::current();
    EXPECT_EQ(service->priority(), 3);
    service->ClearData(ClearState::Restart);
    EXPECT_EQ(service->TimerCount(), 0);
    EXPECT_FALSE(UTimer::Contains(stale));
    // The handle's storage is gone; none of these may read through it.
    UTimer::Pause(stale);
    UTimer::Resume(stale);
    UTimer::Stop(stale);
    UTimer::Remove(stale);
    UTimer::Remove(nullptr);

    // Cleared from inside a pass: the timers due after it in the same pass are gone too.
    Frames later;
    UTimer::Action([&] { UTimer::current()->ClearData(ClearState::Restart); }, 0, 1, 1);
    // Due in frame 1 like the timer before it, which clears the service first; this one must
    // therefore make no call.
    UTimer::Action(NoteFrame(engine, later), 0, 1, 1);
    engine.RunFrames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(later.empty());

    UTimer::Action(NoteFrame(engine, calls), 0, 1, 1);
    engine.RunFrame(1.0f / 60.0f);
    // Two frames have already run, so a timer started now calls in frame 3. The same service
    // object goes on working after being cleared.
    EXPECT_EQ(calls, Frames{3});
    EXPECT_EQ(UTimer::current(), service);
}

TEST(UTimerTest, TheServiceLivesOnAPersistentObjectOfTheCurrentEngine) {
    // Declared outside the block so that the record outlives the first engine and can show whether
    // its timer went on into the second.
    Frames calls;
    TimerVo* old = nullptr;
    const Corvane::IManager* gone = nullptr;
    {
        engine::Engine first;
        old = UTimer::Action(NoteFrame(first, calls), 0, -1, 1);
        UTimer* service = UTimer::current();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(&service->GetEngine(), &first);
        EXPECT_EQ(service->Object().Name(), "[UTimerGo]");
        EXPECT_EQ(service->Object().GetScene(), &first.PersistentScene());
        Corvane::ManagerRegister::Add(service);
        gone = service;
        first.RunFrames(2);
        EXPECT_EQ(calls, (Frames{1, 2}));
    }
    // The service has ended with its engine, so the pointer serves here only as a key to look up;
    // the const_cast just fits the parameter of IndexOf.
    EXPECT_EQ(Corvane::ManagerRegister::GetAll().IndexOf(const_cast<Corvane::IManager*>(gone)), -1)
        << "the registry forgets the service with its engine";

    engine::Engine second;
    EXPECT_FALSE(UTimer::Contains(old)) << "timers end with their engine";
    second.RunFrames(2);
    EXPECT_EQ(calls, (Frames{1, 2}));
    UTimer* service = UTimer::current();
    EXPECT_EQ(&service->GetEngine(), &second);
    EXPECT_EQ(second.Find("[UTimerGo]"), &service->Object());
}

TEST(UTimerTest, WithoutAnEngineNoTimerStarts) {
    // An engine left over from elsewhere would make the checks below meaningless, so its absence
    // is asserted first.
    ASSERT_EQ(engine::Engine::TryCurrent(), nullptr);
#ifdef NDEBUG
    testsupport::LogCapture log;
    EXPECT_EQ(UTimer::Action([] {}, 0, 1, 1), nullptr);
    EXPECT_EQ(UTimer::current(), nullptr);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Corvane] -->UTimer: no engine is running; the timer is not started "),
              std::string::npos)
        << errors[0];
#else
    // Without NDEBUG the same call ends the process, so it runs in a death test; the empty pattern
    // accepts whatever is printed.
    EXPECT_DEATH(UTimer::Action([] {}, 0, 1, 1), "");
#endif
}

} // namespace
