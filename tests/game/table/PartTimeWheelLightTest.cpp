#include "game/table/PartTimeWheelLight.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// One ladder lamp, sampled every 0.05 s of game time from the call under test.
class PartTimeWheelLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        mLamp = mEngine.CreateObject("EF_light_dollar_2");
        mLight = mLamp->AddComponent<PartTimeWheelLight>();
        mEngine.RunFrame(kStep);
    }

    /// Whether the lamp is on at each sample time (seconds after now), running frames of kStep up to it.
    std::vector<bool> OnAt(const std::vector<double>& times) {
        const double start = mEngine.GetClock().GameTime();
        std::vector<bool> on;
        for (double t : times) {
            while (mEngine.GetClock().GameTime() - start < t - 1e-6) {
                mEngine.RunFrame(kStep);
            }
            on.push_back(mLamp->ActiveSelf());
        }
        return on;
    }

    static constexpr float kStep = 0.05f;
    engine::Engine mEngine;
    engine::SceneObject* mLamp = nullptr;
    PartTimeWheelLight* mLight = nullptr;
};

TEST_F(PartTimeWheelLightTest, TwinkleIsOnOffOnThenStaysOn) {
    mLamp->SetActive(false);
    mLight->StartTwinkle();
    EXPECT_EQ(OnAt({0.1, 0.2, 0.4, 0.5, 0.7, 1.0, 3.0}),
              (std::vector<bool>{true, true, false, false, true, true, true}));
    EXPECT_EQ(mLight->twinkleCount, 3);
}

TEST_F(PartTimeWheelLightTest, ALampSwitchedOffBeforeItsFirstFrameStillBlinks) {
    // As the effect manager sets the ladders up: the blink is added and the lamp switched off at once.
    engine::SceneObject* lamp = mEngine.CreateObject("EF_light_paypal_0");
    auto* light = lamp->AddComponent<PartTimeWheelLight>();
    lamp->SetActive(false);
    mEngine.RunFrames(3, kStep);
    light->StartTwinkle();
    mEngine.RunFrames(20, kStep);
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_EQ(light->twinkleCount, 3);
}

TEST_F(PartTimeWheelLightTest, LightUpStaysOnForOneSecondThenGoesOff) {
    mLamp->SetActive(false);
    mLight->StartLightUP();
    EXPECT_EQ(OnAt({0.0, 0.5, 0.9, 1.1, 2.5}), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(PartTimeWheelLightTest, TheNewestRequestWins) {
    // A level lamp that blinks again while an earlier blink runs blinks once, from the new start.
    mLight->StartTwinkle();
    OnAt({0.35});
    mLight->StartTwinkle();
    EXPECT_EQ(OnAt({0.1, 0.4, 0.7, 2.0}), (std::vector<bool>{true, false, true, true}));

    // A blink over a pending light-up is not switched off by it afterwards.
    mLight->StartLightUP();
    OnAt({0.5});
    mLight->StartTwinkle();
    EXPECT_EQ(OnAt({0.1, 0.4, 0.7, 2.0}), (std::vector<bool>{true, false, true, true}));
}

} // namespace
