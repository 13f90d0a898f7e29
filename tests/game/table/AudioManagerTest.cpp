/*
 * Plays the shipped sound clips through an AudioManager on a simulated engine and checks which
 * sources are sounding. The first frame starts the manager, which loads the clips named in
 * AudioResource and creates its sources; Play then takes an idle source or adds one, and idle ones
 * are trimmed later. Time moves when a test runs frames, so the ends of clips are reached by
 * running for their measured lengths. AudioResource is shared by the whole process and is restored
 * after each test.
 */
#include "game/table/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/state/GameConstData.h"
#include "game/table/AudioResource.h"
#include "game/table/ClipManager.h"
#include "game/table/SourceManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::AudioSource;

namespace {

// Sets up one started AudioManager with the full list of clip names. The raw pointers refer to
// objects in mEngine's scene and are usable until the object is destroyed.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names must be in place before the first frame, because that is when the manager
        // loads its clips.
        AudioResource::Instance().audioResource.assign(GameConstData::audioResource.begin(),
                                                       GameConstData::audioResource.end());
        mRoot = mEngine.CreateObject("Velmoor");
        mManager = mRoot->AddComponent<AudioManager>();
        mEngine.RunFrame(1.0f / 60.0f);
    }
    void TearDown() override { AudioResource::Instance().audioResource = mSavedNames; }

    /// Clip names of the playing sources, in source order.
    std::vector<std::string> Playing() const {
        // A muted source still counts as playing here, since the test is IsPlaying and not the
        // volume.
        std::vector<std::string> names;
        for (AudioSource* source : mRoot->GetComponents<AudioSource>()) {
            if (source->IsPlaying()) {
                names.push_back(source->Clip()->Name());
            }
        }
        return names;
    }
    size_t SourceCount() const { return mRoot->GetComponents<AudioSource>().size(); }
    // The lookup result is used unchecked, so the name must be that of a loaded clip.
    double LengthOf(const char* name) const {
        return mManager->clipManager->FindClipByName(name)->clip->Length();
    }

    // Initialised while the fixture is constructed, so it holds the list as it was before SetUp
    // replaces it.
    const std::vector<std::string> mSavedNames = AudioResource::Instance().audioResource;
    engine::Engine mEngine;
    engine::SceneObject* mRoot = nullptr;
    AudioManager* mManager = nullptr;
};

TEST_F(AudioManagerTest, StartsAtItsFirstFrameWithEveryShippedClipAndTwoSources) {
    EXPECT_EQ(AudioManager::Instance, mManager);
    EXPECT_EQ(SourceCount(), static_cast<size_t>(SourceManager::AudioSourceCount));
    const ClipManager& clips = *mManager->clipManager;
    ASSERT_EQ(clips.clipName.size(), GameConstData::audioResource.size());
    for (size_t i = 0; i < clips.clipName.size(); ++i) {
        const std::string& name = GameConstData::audioResource[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(clips.clipName[i], name);
        const SingleClip* clip = clips.FindClipByName(name);
        // Comparing addresses shows that the lookup returns the stored entry itself, at the same
        // index as its name.
        ASSERT_EQ(clip, &clips.allSingleClip[i]);
        ASSERT_NE(clip->clip, nullptr);
        EXPECT_EQ(clip->clip->Name(), name);
        EXPECT_GT(clip->clip->Length(), 0.0);
    }

    // The manager's object going away takes the instance with it.
    mEngine.Destroy(mRoot);
    EXPECT_EQ(AudioManager::Instance, nullptr);
}

TEST_F(AudioManagerTest, BeforeItsFirstFrameNothingPlaysAndTheCallIsLogged) {
    testsupport::LogCapture log;
    // No frame runs after this object is created, so its manager stays unstarted, without clips or
    // sources.
    engine::SceneObject* other = mEngine.CreateObject("late");
    auto* late = other->AddComponent<AudioManager>();
    late->Play("drop", false);
    late->Stop("drop");
    EXPECT_TRUE(log.Contains("AudioManager on \"late\" has not started; cannot play a sound"));
    // Adding a second manager does not replace the instance; the started one remains.
    EXPECT_EQ(AudioManager::Instance, mManager);
    EXPECT_TRUE(other->GetComponents<AudioSource>().empty());
}

TEST_F(AudioManagerTest, LoopedMusicPlaysOnWhileAShortSoundEndsAndItsSourceIsReused) {
    mManager->Play("background", true);
    mManager->Play("drop", false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background", "drop"}));
    // Sources are taken in order: the music has index 0 and the drop index 1.
    AudioSource* dropSource = mManager->sourceManager->allSources[1].Get();

    // The run covers two full lengths of the music, so it can still be playing only if it loops,
    // while the drop has ended long before.
    mEngine.RunFor(LengthOf("background") * 2 + LengthOf("drop"));
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background"}));

    mManager->Play("cross", false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background", "cross"}));
    // The ended drop freed its source, and the next sound takes that one instead of adding a
    // third.
    EXPECT_EQ(mManager->sourceManager->allSources[1].Get(), dropSource);
    EXPECT_FALSE(dropSource->Loop());
    EXPECT_EQ(SourceCount(), 2u);
}

TEST_F(AudioManagerTest, BusySourcesGrowAndTrimmingKeepsThePlayingOnesAndTwoIdle) {
    mManager->Play("background", true);
    // The music holds one of the two first sources and five sounds need five more, so four are
    // added for a total of six.
    for (int i = 0; i < 5; ++i) {
        mManager->Play("cross", false);
    }
    EXPECT_EQ(Playing().size(), 6u);
    EXPECT_EQ(SourceCount(), 6u);

    // The extra 0.1 s carries the run safely past the last sample of the clip.
    mEngine.RunFor(LengthOf("cross") + 0.1);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background"}));
    EXPECT_EQ(SourceCount(), 6u) << "idle sources wait for the next trim";

    mManager->Play("click", false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background", "click"}));
    // Play also trims. Of six sources the music and the click use two, and two of the other four
    // stay idle, which leaves four.
    EXPECT_EQ(mManager->sourceManager->allSources.size(), 4u);
    EXPECT_EQ(SourceCount(), 4u);

    mEngine.RunFor(LengthOf("click") + 0.1);
    // With the click over, one source plays and three are idle, so a direct trim removes one.
    mManager->Free();
    EXPECT_EQ(SourceCount(), 3u);
    // The manager's list and the components on the object are both checked, because a removed
    // source must leave both.
    EXPECT_EQ(mManager->sourceManager->allSources.size(), 3u);
    mManager->Free();
    EXPECT_EQ(SourceCount(), 3u) << "two idle sources always stay";
}

TEST_F(AudioManagerTest, StopEndsEveryPlayingSourceOfThatClipOnly) {
    mManager->Play("background", true);
    mManager->Play("partyTimeBg", true);
    mManager->Play("slotStop", false);
    mManager->Play("slotStop", false);
    // This clip is not playing, so the call must leave the four sources as they are.
    mManager->Stop("slotWin");
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background", "partyTimeBg", "slotStop", "slotStop"}));

    // One call ends both sources that play this clip.
    mManager->Stop("slotStop");
    mManager->Stop("partyTimeBg");
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background"}));
}

TEST_F(AudioManagerTest, MutingSilencesTheMusicAndStartsNothingUntilUnmuted) {
    mManager->Play("background", true);
    AudioSource* music = mManager->sourceManager->allSources[0].Get();
    // Muting has two parts: the volume of the existing sources goes to 0 while they run on, and
    // the flag makes Play start nothing new.
    mManager->AllPauseVolume();
    mManager->stopPlayAllSound = true;

    mManager->Play("drop", false);
    mManager->Play("partyTimeStart", false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background"}));
    EXPECT_EQ(SourceCount(), 2u);
    for (const auto& source : mManager->sourceManager->allSources) {
        EXPECT_EQ(source->Volume(), 0.0f);
    }

    // A third of the length keeps the position well inside the first pass, so it cannot have
    // wrapped to 0.
    mEngine.RunFor(LengthOf("background") / 3);
    const double position = music->PlaybackTime();
    EXPECT_GT(position, 0.0);
    mManager->AllResumeVolume();
    mManager->stopPlayAllSound = false;
    EXPECT_TRUE(music->IsPlaying());
    // Exact equality holds because no frame runs between the two readings.
    EXPECT_EQ(music->PlaybackTime(), position) << "the music goes on where it is, not from the start";
    for (const auto& source : mManager->sourceManager->allSources) {
        EXPECT_EQ(source->Volume(), 1.0f);
    }

    mManager->Play("drop", false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"background", "drop"}));
}

TEST_F(AudioManagerTest, ANameWithoutAClipIsLoggedAndPlaysNothing) {
    // The last name differs from a shipped one in its first letter's case alone, so the lookup
    // must be case-sensitive.
    for (const char* name : {"thunder", "", "Background"}) {
        SCOPED_TRACE(name);
        // A new capture for each name keeps the expected count at 1.
        testsupport::LogCapture log;
        mManager->Play(name, false);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                            std::string("AudioManager: no sound clip named \"") + name + "\""),
                  1);
        EXPECT_TRUE(Playing().empty());
        EXPECT_EQ(SourceCount(), 2u);
    }
}

// A clip file that is missing or damaged leaves its name silent; the other clips play.
TEST(AudioManagerAssetsTest, AClipThatCannotBeLoadedPlaysNothing) {
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "AudioAssets");
    // One real clip is copied in so that the load has a success beside its two failures.
    std::filesystem::copy_file(std::filesystem::path(engine::Resources::DefaultRoot()) /
                                   "AudioAssets/drop.wav",
                               assets.Path() / "AudioAssets/drop.wav");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // engine reads it.
    std::ofstream(assets.Path() / "AudioAssets/broken.wav") << "RIFF, but no wave";

    // This test has no fixture, so it saves and restores the shared name list itself.
    const std::vector<std::string> saved = AudioResource::Instance().audioResource;
    AudioResource::Instance().audioResource = {"broken", "missing", "drop"};
    testsupport::LogCapture log;
    {
        // The inner block destroys the engine before the names are restored and the temporary
        // folder goes away.
        engine::EngineOptions options;
        options.assetsRoot = assets.Str();
        engine::Engine engine(options);
        engine::SceneObject* root = engine.CreateObject("Velmoor");
        auto* manager = root->AddComponent<AudioManager>();
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(log.Contains("audio clip \"AudioAssets/broken\""));
        EXPECT_TRUE(log.Contains("audio clip \"AudioAssets/missing\""));

        // The load messages are dropped here so that the next check sees what Play logs.
        log.Clear();
        for (const char* name : {"broken", "missing", "drop"}) {
            // A name whose clip failed to load is still known, so it does not give the warning for
            // an unknown name.
            manager->Play(name, false);
        }
        EXPECT_TRUE(log.Lines().empty()) << "the failed load has been reported already";
        std::vector<std::string> playing;
        for (AudioSource* source : root->GetComponents<AudioSource>()) {
            if (source->IsPlaying()) {
                playing.push_back(source->Clip()->Name());
            }
        }
        EXPECT_EQ(playing, (std::vector<std::string>{"drop"}));
    }
    AudioResource::Instance().audioResource = saved;
}

} // namespace
