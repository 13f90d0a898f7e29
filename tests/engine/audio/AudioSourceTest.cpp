/*
 * Checks playback, mixing and the audio device through sources attached to a real engine. Sound is
 * moved on in three ways: by engine frames while no device is open, by calling Render directly for
 * exact sample checks, and by SDL's audio thread once a device is open. Constant clips make each
 * expected mix a plain sum of levels. The device tests choose the SDL driver through an
 * environment variable, which must be set before OpenDevice.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = AudioClip::kRate;

/// A clip of `seconds` whose every sample is `value`, in the mixer's format so that it is kept as it is.
std::shared_ptr<const AudioClip> Constant(double seconds, int16_t value) {
    // The cast comes before the doubling, so the sample count is even and the clip ends on a whole
    // stereo frame.
    return AudioClip::FromSamples("constant", kRate, AudioClip::kChannels,
                                  std::vector<int16_t>(static_cast<size_t>(seconds * kRate) * 2, value));
}

// GoogleTest builds a new fixture for each test, so sources and mixer state do not carry over. The
// SDL environment variable belongs to the process and does.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource& AddSource(std::shared_ptr<const AudioClip> clip) {
        auto* source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return *source;
    }

    Engine engine;
};

} // namespace

TEST_F(AudioSourceTest, HeadlessSoundLastsItsClipLengthInRealTime) {
    AudioSource& once = AddSource(Constant(0.5, 100));
    AudioSource& looped = AddSource(Constant(0.5, 100));
    looped.SetLoop(true);
    AudioSource& muted = AddSource(Constant(0.5, 100));
    muted.SetMute(true);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(engine.Service<AudioMixer>().DeviceOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "headless needs no sound card";

    once.Play();
    looped.Play();
    muted.Play();
    // A sound card plays on while the game is paused, so a time scale of 0 does not hold the sound.
    engine.GetClock().SetTimeScale(0.0f);
    // At 60 frames a second the 0.5 second clip ends at frame 30. The checks are made at 29 and
    // 31, so rounding in the summed frame times cannot decide the result.
    engine.RunFrames(29);
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_NEAR(once.PlaybackTime(), 29.0 / 60.0, 1e-3);
    engine.RunFrames(2);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.PlaybackTime(), 0.0);
    EXPECT_FALSE(muted.IsPlaying()) << "a muted sound still runs its course";

    engine.RunFor(10.0);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_LT(looped.PlaybackTime(), 0.5);
    looped.Stop();
    EXPECT_FALSE(looped.IsPlaying());

    // Playing again restarts from the beginning.
    once.Play();
    engine.RunFrames(15);
    once.Play();
    // Without the restart these frames would bring the sound to its end at 0.5 seconds; with it,
    // it is only 0.25 seconds in.
    engine.RunFrames(15);
    EXPECT_TRUE(once.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsTheSoundAndCopiesStartSilent) {
    AudioSource& source = AddSource(Constant(1.0, 100));
    source.SetLoop(true);
    source.SetVolume(0.25f);
    source.Play();
    SceneObject* copy = engine.Instantiate(source.Object());
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_EQ(copied->Clip(), source.Clip());
    EXPECT_TRUE(copied->Loop());
    EXPECT_FLOAT_EQ(copied->Volume(), 0.25f);
    // The silent copy is counted too, so this is not a count of playing sounds. It falls to 0
    // below, once one source is inactive and the other destroyed.
    EXPECT_EQ(engine.Service<AudioMixer>().SourceCount(), 2u);

    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "a disabled source cannot play";
    engine.Destroy(copy);
    engine.RunFrame(0.02f);
    EXPECT_EQ(engine.Service<AudioMixer>().SourceCount(), 0u);

    // Set while the object is inactive, so the activation that follows has to start the sound
    // without a call to Play.
    source.SetPlayOnAwake(true);
    source.Object().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, RenderSumsVolumesHonoursMuteAndClamps) {
    AudioMixer& mixer = engine.Service<AudioMixer>();
    AudioSource& a = AddSource(Constant(1.0, 16384)); // 0.5 full scale
    AudioSource& b = AddSource(Constant(1.0, 16384));
    b.SetVolume(0.5f);
    a.Play();
    b.Play();
    // Render counts frames but the buffer holds samples, two per frame: out[10] and out[11] are
    // the left and right of frame 5.
    std::vector<int16_t> out(2 * 64);
    mixer.Render(out.data(), 64);
    EXPECT_NEAR(out[10], 24575, 1); // 0.5 + 0.25
    EXPECT_NEAR(out[11], 24575, 1);
    EXPECT_NEAR(mixer.LastPeak(), 0.75f, 1e-3f);

    b.SetMute(true);
    mixer.Render(out.data(), 64);
    EXPECT_NEAR(out[10], 16384, 1);

    AudioSource& c = AddSource(Constant(1.0, 32767));
    c.Play();
    mixer.Render(out.data(), 64);
    // With b muted the sum is 16384 + 32767 = 49151, which would wrap to -16385 in 16 bits.
    EXPECT_EQ(out[10], 32767) << "the sum is clamped, not wrapped";

    // Each rendered frame moves the sounds on by one clip frame.
    const double before = a.PlaybackTime();
    mixer.Render(out.data(), 64);
    EXPECT_NEAR(a.PlaybackTime() - before, 64.0 / kRate, 1e-9);
}

TEST_F(AudioSourceTest, RenderEndsOneShotsAndWrapsLoops) {
    AudioMixer& mixer = engine.Service<AudioMixer>();
    auto shortClip = AudioClip::FromSamples("short", kRate, 2, std::vector<int16_t>(2 * 10, 8000));
    AudioSource& once = AddSource(shortClip);
    once.Play();
    std::vector<int16_t> out(2 * 30);
    mixer.Render(out.data(), 30);
    // Index 19 is the right sample of frame 9, the clip's last, and index 20 is the first sample
    // after the clip.
    EXPECT_EQ(out[2 * 9 + 1], 8000);
    EXPECT_EQ(out[2 * 10], 0);
    EXPECT_FALSE(once.IsPlaying());

    // A sound that ends exactly with the block has ended too.
    once.Play();
    mixer.Render(out.data(), 10);
    EXPECT_FALSE(once.IsPlaying());

    once.SetLoop(true);
    once.Play();
    mixer.Render(out.data(), 30);
    // Frame 25 falls in the third turn of the 10-frame loop, at clip frame 5.
    EXPECT_EQ(out[2 * 25], 8000);
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_EQ(once.PlaybackTime(), 0.0) << "three whole turns of the loop";
}

TEST_F(AudioSourceTest, DummyDeviceMixesThePlayingSources) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer& mixer = engine.Service<AudioMixer>();
    ASSERT_TRUE(mixer.OpenDevice());
    AudioSource& a = AddSource(Constant(0.5, 12000));
    AudioSource& b = AddSource(Constant(0.25, 6000));
    a.SetLoop(true);
    b.SetLoop(true);
    a.Play();
    b.Play();

    // The dummy driver pulls blocks on SDL's audio thread at the device's pace.
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return mixer.RenderedFrames() > 4096 && mixer.LastPeak() > 0.5f; }));
    // 12000 + 6000 = 18000, about 0.55 of full scale. The wait above asks for more than 0.5, which
    // neither source reaches alone, so both are in the mix by now.
    EXPECT_NEAR(mixer.LastPeak(), 18000.0f / 32768.0f, 1e-3f);
    EXPECT_TRUE(a.IsPlaying());

    a.SetMute(true);
    // The audio thread may be in the middle of a block when the mute is set, so the test waits for
    // 4096 more frames before reading the peak of a later block.
    uint64_t mark = mixer.RenderedFrames();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return mixer.RenderedFrames() > mark + 4096; }));
    EXPECT_NEAR(mixer.LastPeak(), 6000.0f / 32768.0f, 1e-3f);

    b.Stop();
    mark = mixer.RenderedFrames();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return mixer.RenderedFrames() > mark + 4096; }));
    EXPECT_EQ(mixer.LastPeak(), 0.0f);

    // Closed, the mixer carries on headless from where the device left the sound.
    mixer.CloseDevice();
    // Read after the device is closed, when its thread no longer moves the position. The source is
    // still muted, yet its time runs on and wraps: 0.45 would become 0.05.
    const double at = a.PlaybackTime();
    EXPECT_FALSE(mixer.DeviceOpen());
    engine.RunFrame(0.1f);
    EXPECT_NEAR(a.PlaybackTime(), std::fmod(at + 0.1, 0.5), 1e-3);
}

TEST_F(AudioSourceTest, WithoutAUsableDriverTheGamePlaysOnSilently) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioMixer& mixer = engine.Service<AudioMixer>();
    AudioSource& source = AddSource(Constant(0.5, 100));
    {
        testsupport::LogCapture log;
        EXPECT_FALSE(mixer.OpenDevice());
        // The inner scope limits the capture to OpenDevice, which may log one line in total, of
        // whatever level.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // Puts a working driver back for later tests in the same process. The mixer stays closed all
    // the same, and the source below advances by frame time.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(mixer.DeviceOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    source.Play();
    engine.RunFrame(0.25f);
    EXPECT_NEAR(source.PlaybackTime(), 0.25, 1e-3);
}
