#include "engine/core/Clock.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// Counts fixed steps and notes the game time and frame of each call of a repeating call.
class StepCounter : public ComponentOf<StepCounter> {
public:
    int64_t steps = 0;
    std::vector<double> callTimes;
    std::vector<int64_t> callFrames;

    void FixedUpdate() override { ++steps; }
    /// Starts the repeating call; made before the first frame, at game time 0.
    void Tick() {
        Repeat("tick", 1.0, 1.0, [this] {
            callTimes.push_back(GetEngine().GetClock().GameTime());
            callFrames.push_back(GetEngine().GetClock().FrameCount());
        });
    }
};

} // namespace

// Frame durations arrive as floats (1/50 as a float is short of 0.02, 1/60 is over 1/60); summed as they
// come, game time would drift from the fixed steps and from whole seconds over a session.
TEST(ClockTest, GameTimeAtWholeSecondsIsExactAtCommonFrameRates) {
    constexpr int kSeconds = 3600;
    for (const int rate : {30, 50, 60, 144}) {
        SCOPED_TRACE(rate);
        Engine engine;
        auto* counter = engine.CreateObject("counter")->AddComponent<StepCounter>();
        counter->Tick();
        const float frame = 1.0f / static_cast<float>(rate);
        double worst = 0.0;
        for (int second = 1; second <= kSeconds; ++second) {
            engine.RunFrames(rate, frame);
            worst = std::max(worst, std::fabs(engine.GetClock().GameTime() - second));
        }
        EXPECT_LT(worst, 1e-9);
        EXPECT_EQ(counter->steps, int64_t{50} * kSeconds);
        // Repeating calls every second come on the frame that ends each second.
        ASSERT_EQ(counter->callFrames.size(), static_cast<size_t>(kSeconds));
        for (size_t k = 0; k < counter->callFrames.size(); ++k) {
            ASSERT_EQ(counter->callFrames[k], static_cast<int64_t>(k + 1) * rate) << "call " << k;
            ASSERT_NEAR(counter->callTimes[k], static_cast<double>(k + 1), 1e-9) << "call " << k;
        }
    }
}

TEST(ClockTest, SlowGameTimeStillMovesAndFixedStepsFollowIt) {
    Clock clock;
    clock.SetTimeScale(1e-5f); // a frame adds far less than the deadline tolerance
    for (int i = 0; i < 6000; ++i) {
        clock.BeginFrame(1.0 / 60.0);
    }
    EXPECT_NEAR(clock.GameTime(), 1e-3, 1e-6);
    EXPECT_FALSE(clock.BeginFixedStep());

    clock.SetTimeScale(1.0f);
    clock.BeginFrame(0.05); // two and a half steps
    int steps = 0;
    while (clock.BeginFixedStep()) {
        EXPECT_DOUBLE_EQ(clock.GameTime(), 0.02 * ++steps);
    }
    clock.EndFixedSteps();
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(clock.GameTime(), 0.051, 1e-6);
}
