#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace testsupport;

namespace {

/// Counts error lines while alive.
class ErrorCounter {
public:
    ErrorCounter() {
        mId = Log::AddListener(
            [this](LogLevel level, std::string_view) { mCount += level == LogLevel::Error ? 1 : 0; });
    }
    ~ErrorCounter() { Log::RemoveListener(mId); }
    int Count() const { return mCount; }

private:
    int mId = 0;
    int mCount = 0;
};

std::vector<int16_t> Ramp(size_t count) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) {
        s[i] = static_cast<int16_t>(i % 2 == 0 ? 1000 : -1000);
    }
    return s;
}

} // namespace

TEST(AudioClipTest, ReadsPcmWavesAndRejectsWhatItCannotPlay) {
    struct Case {
        const char* label;
        std::string bytes;
        bool loads;
        int channels = 0;
        int rate = 0;
        size_t frames = 0;
    };
    const std::string monoData = Chunk("data", SampleBytes(Ramp(11025)));
    const std::vector<Case> cases = {
        {"mono", PcmWav(1, 22050, Ramp(11025)), true, 1, 22050, 11025},
        // An odd-sized chunk before the data must be skipped with its pad byte.
        {"stereo after an odd chunk",
         Riff(FormatChunk(1, 2, 44100, 16) + Chunk("LIST", "abc") + Chunk("data", SampleBytes(Ramp(8820)))),
         true, 2, 44100, 4410},
        {"cut-off last frame", Riff(FormatChunk(1, 2, 8000, 16) + Chunk("data", SampleBytes(Ramp(7)))), true,
         2, 8000, 3},
        {"too short", "RIFF", false},
        {"not a wave", "RIFX" + PcmWav(1, 22050, Ramp(4)).substr(4), false},
        {"8-bit", Riff(FormatChunk(1, 1, 22050, 8) + Chunk("data", "abcd")), false},
        {"float samples", Riff(FormatChunk(3, 1, 22050, 16) + monoData), false},
        {"three channels", Riff(FormatChunk(1, 3, 22050, 16) + Chunk("data", SampleBytes(Ramp(9)))), false},
        {"zero rate", Riff(FormatChunk(1, 1, 0, 16) + monoData), false},
        {"no data", Riff(FormatChunk(1, 1, 22050, 16)), false},
        {"no format", Riff(monoData), false},
        {"data runs past the end", PcmWav(1, 22050, Ramp(100)).substr(0, 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ErrorCounter errors;
        std::shared_ptr<const AudioClip> clip = AudioClip::FromWav("test", c.bytes);
        if (!c.loads) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_GE(errors.Count(), 1);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(errors.Count(), 0);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->FrameCount(), c.frames);
        EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.frames) / c.rate);
        EXPECT_EQ(clip->Samples()[0], 1000);
        EXPECT_EQ(clip->Samples()[1], -1000);
    }
}

TEST(AudioClipsTest, LoadsByResourcePathOnceAndRemembersFailures) {
    TempDir assets;
    WriteFile(assets.Path() / "AudioAssets" / "beep.wav", PcmWav(1, 22050, Ramp(2205)));
    WriteFile(assets.Path() / "AudioAssets" / "broken.wav", "RIFF but not really");
    Engine engine(EngineOptions{"", assets.Str(), 1});
    AudioClips& clips = engine.Service<AudioClips>();

    std::shared_ptr<const AudioClip> beep = clips.Load("AudioAssets/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Name(), "beep");
    EXPECT_DOUBLE_EQ(beep->Length(), 0.1);
    EXPECT_EQ(clips.Load("AudioAssets/beep"), beep);

    ErrorCounter errors;
    EXPECT_EQ(clips.Load("AudioAssets/missing"), nullptr);
    EXPECT_EQ(clips.Load("AudioAssets/broken"), nullptr);
    EXPECT_EQ(clips.Load("../outside"), nullptr);
    const int logged = errors.Count();
    EXPECT_GE(logged, 3);
    // A failure is remembered, not retried and logged again on every play.
    EXPECT_EQ(clips.Load("AudioAssets/missing"), nullptr);
    EXPECT_EQ(errors.Count(), logged);
}
