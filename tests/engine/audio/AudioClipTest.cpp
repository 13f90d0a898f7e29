/*
 * Checks how WAV bytes and raw samples become clips in the mixer's format, and how unusable input
 * is turned down. Most inputs are built in memory and run as tables of cases; a refusal must show
 * both as a null clip and as captured error lines. Each pass of a loop opens its own LogCapture,
 * so a case answers only for its own lines. The last test goes through the AudioClips service and
 * real files to check that results, good and bad, are cached.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace engine;
using namespace testsupport;

namespace {

// The values alternate instead of rising: read as interleaved stereo they give a constant 1000 on
// the left and -1000 on the right, so swapped or mixed channels show up at once.
std::vector<int16_t> Ramp(size_t count) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) {
        s[i] = static_cast<int16_t>(i % 2 == 0 ? 1000 : -1000);
    }
    return s;
}

/// The sample in the middle of a clip's left and right channel: past the resampler's edges.
std::pair<int, int> MiddleFrame(const AudioClip& clip) {
    // Halving before multiplying keeps the index on a left sample: 441 frames give 220 * 2 = 440,
    // while 441 * 2 / 2 = 441 would land on a right one.
    const size_t at = clip.FrameCount() / 2 * AudioClip::kChannels;
    return {clip.Samples()[at], clip.Samples()[at + 1]};
}

} // namespace

TEST(AudioClipTest, DecodesWavesAndConvertsThemToTheMixersFormat) {
    struct Case {
        const char* label;
        std::string bytes;
        // Seconds, as frames over rate. Stereo samples are halved first: 1600 samples at 8000 Hz
        // are 800 frames, so 0.1 s.
        double length;
        // On the 16-bit scale, the 8-bit 192 becomes (192 - 128) * 256 = 16384 and the float -0.25
        // becomes -0.25 * 32768 = -8192. A mono source is expected in both channels.
        int left; // the middle frame after conversion
        int right;
    };
    // 8-bit PCM is unsigned around 128: 192 is half scale up.
    const std::vector<Case> cases = {
        {"8-bit mono at 22050 Hz", Riff(FormatChunk(1, 1, 22050, 8) + Chunk("data", Samples8(11025, 192))),
         0.5, 16384, 16384},
        {"32-bit float mono at 48000 Hz",
         Riff(FormatChunk(3, 1, 48000, 32) + Chunk("data", SamplesFloat(4800, -0.25f))), 0.1, -8192, -8192},
        {"16-bit mono at 22050 Hz", PcmWav(1, 22050, std::vector<int16_t>(2205, -8000)), 0.1, -8000, -8000},
        // An odd-sized chunk before the data must be skipped with its pad byte.
        {"16-bit stereo at 44100 Hz after an odd chunk",
         Riff(FormatChunk(1, 2, 44100, 16) + Chunk("LIST", "abc") + Chunk("data", SampleBytes(Ramp(8820)))),
         0.1, 1000, -1000},
        {"16-bit stereo at 8000 Hz", PcmWav(2, 8000, Ramp(1600)), 0.1, 1000, -1000},
        {"16-bit stereo at 192000 Hz", PcmWav(2, 192000, Ramp(2 * 96000)), 0.5, 1000, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        std::shared_ptr<const AudioClip> clip = AudioClip::FromWav("test", c.bytes);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(clip->Name(), "test");
        EXPECT_NEAR(clip->Length(), c.length, 1e-4);
        EXPECT_EQ(clip->Samples().size(), clip->FrameCount() * AudioClip::kChannels);
        const auto [left, right] = MiddleFrame(*clip);
        // The margin of 40 leaves room for rounding and resampling, yet is far too small to hide a
        // wrong scale, sign or channel.
        EXPECT_NEAR(left, c.left, 40);
        EXPECT_NEAR(right, c.right, 40);
    }
}

TEST(AudioClipTest, RefusesDamagedAndUnsupportedFilesWithALogLine) {
    const std::string format = FormatChunk(1, 1, 22050, 16);
    const std::string data = Chunk("data", SampleBytes(Ramp(100)));
    // Apart from the broken files, each case spoils one property of an otherwise usable wave.
    // Seven samples in two channels make 3.5 frames, hence the cut-off last frame, and 301000
    // samples at 1000 Hz last 301 s, one second over the limit.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"too short", "RIFF"},
        {"wrong header", "RIFX" + PcmWav(1, 22050, Ramp(4)).substr(4)},
        {"not a wave", PcmWav(1, 22050, Ramp(4)).replace(8, 4, "AVI ")},
        {"truncated data", PcmWav(1, 22050, Ramp(100)).substr(0, 100)},
        {"truncated format", PcmWav(1, 22050, Ramp(100)).substr(0, 24)},
        {"cut-off last frame", Riff(FormatChunk(1, 2, 8000, 16) + Chunk("data", SampleBytes(Ramp(7))))},
        {"zero-length data", Riff(format + Chunk("data", ""))},
        {"no data", Riff(format)},
        {"no format", Riff(data)},
        {"data claims 4 GiB", Riff(format + ChunkClaiming("data", 0xFFFFFFF0u, SampleBytes(Ramp(100))))},
        {"format claims 4 GiB", Riff(ChunkClaiming("fmt ", 0xFFFFFFF0u, format.substr(8)) + data)},
        {"zero rate", Riff(FormatChunk(1, 1, 0, 16) + data)},
        {"absurd rate", Riff(FormatChunk(1, 1, 0xFFFFFFFFu, 16) + data)},
        {"zero channels", Riff(FormatChunk(1, 0, 22050, 16) + data)},
        {"absurd channels", Riff(FormatChunk(1, 65535, 22050, 16) + data)},
        {"12-bit samples", Riff(FormatChunk(1, 1, 22050, 12) + data)},
        {"unknown encoding", Riff(FormatChunk(0x55, 1, 22050, 16) + data)},
        {"longer than five minutes", Riff(FormatChunk(1, 1, 1000, 8) + Chunk("data", Samples8(301000, 128)))},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWav("drop", bytes), nullptr);
        // Exactly one line is wanted, so a refusal may be neither silent nor reported twice. The
        // assertion also ends the test before the message below could index an empty list.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.Contains("\"drop\"")) << log.Errors()[0];
    }
}

// SDL allocates whatever a chunk claims before it finds the file shorter, and its converter asks calloc
// for a negative count at MHz rates: such files are turned away before SDL reads them, saying why.
TEST(AudioClipTest, ChunksLargerThanTheFileAndAbsurdFormatsAreRefusedBeforeSdlReadsThem) {
    const std::string format = FormatChunk(1, 1, 22050, 16);
    const std::string data = Chunk("data", SampleBytes(Ramp(100)));
    // The bytes left are counted after the claiming chunk's own 8-byte header: 100 samples of 2
    // bytes leave 200, and the LIST case leaves 4 for "INFO" plus 8 + 200 for the data chunk, 212
    // in all. The claims of 201 bytes, 384001 Hz and 9 channels each miss their limit by one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Riff(format + ChunkClaiming("data", 0xFFFFFFF0u, SampleBytes(Ramp(100)))),
         "its \"data\" chunk claims 4294967280 bytes where the file has 200 left"},
        {Riff(format + ChunkClaiming("LIST", 0x7FFFFFFFu, "INFO") + data),
         "its \"LIST\" chunk claims 2147483647 bytes where the file has 212 left"},
        {Riff(format + ChunkClaiming("data", 201, SampleBytes(Ramp(100)))),
         "its \"data\" chunk claims 201 bytes where the file has 200 left"},
        {Riff(FormatChunk(1, 1, 6400000, 16) + data), "its rate of 6400000 Hz is outside 1 to 384000 Hz"},
        {Riff(FormatChunk(1, 1, 384001, 16) + data), "its rate of 384001 Hz is outside 1 to 384000 Hz"},
        {Riff(FormatChunk(1, 1, 0, 16) + data), "its rate of 0 Hz is outside 1 to 384000 Hz"},
        {Riff(FormatChunk(1, 9, 22050, 16) + data), "its 9 channels are outside 1 to 8"},
        {Riff(FormatChunk(1, 0, 22050, 16) + data), "its 0 channels are outside 1 to 8"},
        {Riff(FormatChunk(1, 1, 22050, 4096) + data), "its 4096-bit samples are outside 1 to 64 bits"},
        {Riff(Chunk("fmt ", std::string(14, '\1')) + data),
         "its format chunk is 14 bytes long, less than 16"},
        {std::string("RIFF\x04\0\0\0AVI ", 12), "not a RIFF/WAVE file"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWav("drop", bytes), nullptr);
        // Comparing the whole list pins the wording and also that nothing else was logged.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"audio clip \"drop\" cannot be used: " + reason});
    }
    // The same numbers given as samples are refused too.
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples("drop", 6400000, 1, Ramp(100)), nullptr);
    // Ninety samples are ten whole frames of nine channels, so only the channel count can be the
    // reason for the refusal, not a partial frame.
    EXPECT_EQ(AudioClip::FromSamples("drop", 22050, 9, Ramp(90)), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(AudioClipTest, TheEdgesOfTheAcceptedFormatsAndPaddedChunksStillLoad) {
    // The counterpart of the refusals: values exactly on the limits must pass. The 1 Hz wave holds
    // two samples and so lasts two seconds. Three stray bytes are too few for an 8-byte chunk
    // header and must not be taken for a damaged chunk.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"384 kHz", PcmWav(1, 384000, Ramp(3840))},
        {"1 Hz", PcmWav(1, 1, Ramp(2))},
        {"8 channels", PcmWav(8, 8000, Ramp(8 * 80))},
        // An odd-sized chunk is followed by its pad byte, which the walk over the chunks steps over.
        {"odd chunk before the data", Riff(FormatChunk(1, 1, 22050, 16) + Chunk("LIST", "INFOabc") +
                                           Chunk("data", SampleBytes(Ramp(100))))},
        {"a few stray bytes after the data", PcmWav(1, 22050, Ramp(100)) + std::string(3, '\0')},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        LogCapture log;
        EXPECT_NE(AudioClip::FromWav("edge", bytes), nullptr);
        // The streamed message is evaluated only when the check fails, and then the list has a
        // first entry.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    }
}

TEST(AudioClipTest, SamplesInTheMixersFormatPassUnchangedAndBadLayoutsAreRefused) {
    // 882 samples are 441 stereo frames, which at 44100 Hz last the 0.01 s expected below.
    const std::vector<int16_t> ramp = Ramp(2 * 441);
    std::shared_ptr<const AudioClip> clip = AudioClip::FromSamples("ramp", AudioClip::kRate, 2, ramp);
    ASSERT_NE(clip, nullptr);
    // Exact equality, unlike the margins used for converted clips: input already at the mixer's
    // rate and channel count must not go through a lossy conversion.
    EXPECT_EQ(clip->Samples(), ramp);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.01);

    // Each row has a single fault; three samples in two channels, for example, are one and a half
    // frames.
    const std::vector<std::tuple<const char*, int, int, std::vector<int16_t>>> refused = {
        {"zero rate", 0, 1, ramp},
        {"no channels", 22050, 0, ramp},
        {"partial frame", 22050, 2, Ramp(3)},
        {"no samples", 22050, 1, {}},
    };
    for (const auto& [label, rate, channels, samples] : refused) {
        SCOPED_TRACE(label);
        LogCapture log;
        EXPECT_EQ(AudioClip::FromSamples("bad", rate, channels, samples), nullptr);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

TEST(AudioClipsTest, LoadsByResourcePathOnceAndRemembersFailures) {
    // Declared before the engine and therefore destroyed after it, so the directory object
    // outlives the service that reads from it.
    TempDir assets;
    WriteFile(assets.Path() / "AudioAssets" / "beep.wav", PcmWav(1, 22050, Ramp(2205)));
    WriteFile(assets.Path() / "AudioAssets" / "broken.wav", "RIFF but not really");
    Engine engine(EngineOptions{"", assets.Str(), 1});
    AudioClips& clips = engine.Service<AudioClips>();

    std::shared_ptr<const AudioClip> beep = clips.Load("AudioAssets/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Name(), "beep");
    EXPECT_NEAR(beep->Length(), 0.1, 1e-4);
    // Comparing shared pointers compares addresses, so this holds only if the second load returns
    // the same clip object and not an equal copy.
    EXPECT_EQ(clips.Load("AudioAssets/beep"), beep);

    LogCapture log;
    EXPECT_EQ(clips.Load("AudioAssets/missing"), nullptr);
    EXPECT_EQ(clips.Load("AudioAssets/broken"), nullptr);
    EXPECT_EQ(clips.Load("../outside"), nullptr);
    // The count is kept as a baseline, because a failure may log more than one line; the repeated
    // load below must leave it unchanged.
    const size_t logged = log.Errors().size();
    EXPECT_GE(logged, 3u);
    EXPECT_TRUE(log.Contains("AudioAssets/broken"));
    // A failure is remembered, not retried and logged again on every play.
    EXPECT_EQ(clips.Load("AudioAssets/missing"), nullptr);
    EXPECT_EQ(log.Errors().size(), logged);
}
