#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

using namespace engine;

namespace {

const char* const kClipNames[] = {"background", "click",       "cross",          "drop",
                                  "dropIn",     "partyTimeBg", "slot",           "slotWin",
                                  "wheelJp",    "wheelWin",    "partyTimeStart", "slotStop"};

/// Runs a program with arguments (no shell) and returns its exit status, -1 when it could not run.
int RunProgram(std::string program, std::string argument) {
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The shipped clips are build products of tools/soundgen; a stale or hand-edited file, or a generator that
// stopped being deterministic, shows up here. Regenerate with: velmoor-soundgen assets/AudioAssets
TEST(SoundAssetsTest, ShippedClipsAreExactlyWhatTheGeneratorWrites) {
    const std::string generator = std::string(VELMOOR_BINARY_DIR) + "/tools/soundgen/velmoor-soundgen";
    ASSERT_TRUE(std::filesystem::exists(generator))
        << "build the velmoor-soundgen target first: " << generator;
    testsupport::TempDir out;
    ASSERT_EQ(RunProgram(generator, out.Str()), 0);

    Engine engine;
    const std::string shipped = engine.GetResources().Root() + "/AudioAssets/";
    for (const char* name : kClipNames) {
        SCOPED_TRACE(name);
        std::optional<std::string> fresh = Resources::ReadFile(out.File(std::string(name) + ".wav"));
        std::optional<std::string> kept = Resources::ReadFile(shipped + name + ".wav");
        ASSERT_TRUE(fresh.has_value());
        ASSERT_TRUE(kept.has_value()) << "missing shipped clip";
        EXPECT_TRUE(*fresh == *kept) << "shipped clip differs from the generator's output";

        std::shared_ptr<const AudioClip> clip =
            engine.Service<AudioClips>().Load(std::string("AudioAssets/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        // The generator writes a 44-byte header and 16-bit mono samples at 22050 Hz.
        const double length = static_cast<double>(kept->size() - 44) / 2.0 / 22050.0;
        EXPECT_GT(length, 0.02);
        EXPECT_NEAR(clip->Length(), length, 1e-4);
        // Converted to stereo: the one channel on both sides, and not silence.
        const std::vector<int16_t>& samples = clip->Samples();
        int peak = 0;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2;
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        EXPECT_GT(peak, 1000);
    }
    // The two music loops run a few seconds before they repeat.
    EXPECT_GE(engine.Service<AudioClips>().Load("AudioAssets/background")->Length(), 3.0);
    EXPECT_GE(engine.Service<AudioClips>().Load("AudioAssets/partyTimeBg")->Length(), 3.0);
}
