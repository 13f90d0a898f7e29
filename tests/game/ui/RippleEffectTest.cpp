/*
 * Runs a ripple effect inside a small engine and checks its droplets, its material and its baked
 * waveform. Droplets live in three reused slots, filled by the timer or by Emit, and each ages as
 * frames run. A frame also copies the slots into the material and bakes the waveform into the
 * gradient, so tests change the effect first, run a frame and then read those outputs.
 */
#include "game/ui/RippleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RippleEffectTest : public ::testing::Test {
protected:
    RippleEffectTest() {
        mRipple = mEngine.CreateObject("camera")->AddComponent<RippleEffect>();
        // One drop each half second, and a droplet's time advances by 2 for each second of game
        // time.
        mRipple->dropInterval = 0.5f;
        mRipple->waveSpeed = 2.0f;
    }

    // A slot counts as falling while its time is below kCalmTime; at or past that it is still
    // water.
    int Falling() const {
        int count = 0;
        for (const Droplet& droplet : mRipple->droplets) {
            count += droplet.time < Droplet::kCalmTime ? 1 : 0;
        }
        return count;
    }

    Engine mEngine;
    RippleEffect* mRipple = nullptr;
};

} // namespace

TEST_F(RippleEffectTest, DropletsFallEveryIntervalAndAgeAtTheWaveSpeed) {
    mEngine.RunFor(0.45);
    EXPECT_EQ(Falling(), 0);
    mEngine.RunFor(0.1);
    ASSERT_EQ(Falling(), 1);
    const Droplet& first = mRipple->droplets[0];
    EXPECT_GE(first.position.x, 0.0f);
    EXPECT_LT(first.position.x, 1.0f);
    const float age = first.time;
    mEngine.RunFrames(6);
    // Six frames of 1/60 s at speed 2 add 0.2 to the age.
    EXPECT_NEAR(first.time - age, 6 * (1.0f / 60.0f) * 2.0f, 1e-4);
    mEngine.RunFor(1.0);
    // About 1.65 s have passed, so drops fell near 0.5, 1.0 and 1.5 s, and the oldest has not
    // calmed yet.
    EXPECT_EQ(Falling(), 3);
}

TEST_F(RippleEffectTest, EmitReusesTheOldestDropletAndFeedsTheMaterial) {
    // A zero interval stops the timed drops, leaving the slots to the four emitted by hand.
    mRipple->dropInterval = 0.0f;
    mEngine.RunFrame(1.0f / 60.0f);
    const Vector2 places[] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
    for (const Vector2& place : places) {
        mRipple->Emit(place);
    }
    EXPECT_FLOAT_EQ(mRipple->droplets[0].position.x, 0.7f) << "the fourth drop replaces the first";
    EXPECT_FLOAT_EQ(mRipple->droplets[1].position.x, 0.3f);
    mEngine.RunFrame(1.0f / 60.0f);
    const RippleMaterial& material = mRipple->material;
    ASSERT_EQ(material.drops.size(), 3u);
    // With an aspect of 0.5625, an x of 0.7 is passed on as about 0.394.
    EXPECT_FLOAT_EQ(material.drops[0][0], 0.7f * material.aspect) << "x is scaled so rings stay round";
    EXPECT_FLOAT_EQ(material.drops[0][1], 0.8f);
    EXPECT_FLOAT_EQ(material.drops[0][2], mRipple->droplets[0].time);
    EXPECT_FLOAT_EQ(material.aspect, 720.0f / 1280.0f);
}

TEST_F(RippleEffectTest, StopCalmsTheWaterAndEndsTheAutomaticDrops) {
    mEngine.RunFor(1.2);
    ASSERT_GT(Falling(), 0);
    mRipple->Stop();
    EXPECT_EQ(Falling(), 0);
    // Long enough for four more timed drops, had Stop not ended them.
    mEngine.RunFor(2.0);
    EXPECT_EQ(Falling(), 0);
    mRipple->Emit({0.5f, 0.5f});
    EXPECT_EQ(Falling(), 1) << "a drop can still be let fall by hand";
}

TEST_F(RippleEffectTest, WaveformIsSampledBetweenKeysAndBakedIntoTheGradient) {
    mRipple->waveform = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, -1.0f}};
    // Halfway between the keys (0, 0) and (0.5, 1) gives 0.5. Times outside the keys take the
    // nearest end value.
    EXPECT_FLOAT_EQ(mRipple->SampleWaveform(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(mRipple->SampleWaveform(0.75f), 0.0f);
    EXPECT_FLOAT_EQ(mRipple->SampleWaveform(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(mRipple->SampleWaveform(2.0f), -1.0f);
    mEngine.RunFrame(1.0f / 60.0f);
    ASSERT_NE(mRipple->gradTexture, nullptr);
    const RgbaImage& gradient = *mRipple->gradTexture;
    ASSERT_EQ(gradient.width, RippleEffect::kGradientWidth);
    EXPECT_EQ(gradient.pixels[0], 128) << "flat water sits at the middle level";
    // Four bytes a pixel, so this is the first channel of the last one: -1 maps to 0 as 0 maps to
    // 128.
    EXPECT_EQ(gradient.pixels[(gradient.width - 1) * 4], 0) << "the trough";
    mRipple->waveform.clear();
    EXPECT_FLOAT_EQ(mRipple->SampleWaveform(0.5f), 0.0f);
}
