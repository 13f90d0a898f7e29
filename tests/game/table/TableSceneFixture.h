#pragma once

#include "engine/all/EngineTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/state/ConfigData.h"
#include "game/state/DownWheelData.h"
#include "game/state/DownloadGameData.h"
#include "game/state/DownloadZodiacData.h"
#include "game/state/DownloadingConfig.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/state/Loading.h"
#include "game/state/SingleData.h"
#include "game/state/WheelData.h"
#include "game/state/ZodiacData.h"
#include "game/table/AudioManager.h"
#include "game/table/BallManager.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/Velmoor.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/game/table/TableModesFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tablescene {

/// The frame the table is played at.
constexpr float kFrame = 1.0f / 60.0f;

/// Keeps the balances, ladders, wheel colours, spin counters and scripted hands that a played table
/// changes, and puts them back when it goes.
struct PlayStateGuard {
    PlayStateGuard() = default;
    PlayStateGuard(const PlayStateGuard&) = delete;
    PlayStateGuard& operator=(const PlayStateGuard&) = delete;
    ~PlayStateGuard() {
        GameData::LotteryAmount = lottery;
        GameData::GCAmount = gc;
        GameData::SuperBouns = superBonus;
        GameData::wheelColorList = wheelColours;
        GameData::wheelLotterCurrentLightUPCount = lotteryLevel;
        GameData::wheelDollarCurrentLightUPCount = dollarLevel;
        GameData::wheelPaypalCurrentLightUPCount = gcLevel;
        GameData::WhellCreateBigBall = launchesOwed;
        GameData::WhellHaveBigBall = wheelBallsOwed;
        GameData::slotTotalCount = slotTotal;
        GameData::totalSlotsCount = slotsToday;
        GameData::FormalStart = false;
        GameData::firstIntoGame = 0;
        GameData::smallBallList.clear();
        GameData::bigBallList.clear();
        ConfigData::Instance().slotResult = script;
        Velmoor::ballManager.reset();
        Velmoor::ballTriggerAwardManager.reset();
    }

    const int lottery = GameData::LotteryAmount;
    const int gc = GameData::GCAmount;
    const int superBonus = GameData::SuperBouns;
    const std::vector<int> wheelColours = GameData::wheelColorList;
    const int lotteryLevel = GameData::wheelLotterCurrentLightUPCount;
    const int dollarLevel = GameData::wheelDollarCurrentLightUPCount;
    const int gcLevel = GameData::wheelPaypalCurrentLightUPCount;
    const decltype(GameData::WhellCreateBigBall) launchesOwed = GameData::WhellCreateBigBall;
    const decltype(GameData::WhellHaveBigBall) wheelBallsOwed = GameData::WhellHaveBigBall;
    const int slotTotal = GameData::slotTotalCount;
    const int slotsToday = GameData::totalSlotsCount;
    const std::vector<std::vector<int>> script = ConfigData::Instance().slotResult;
};

/// One ball that entered play from a spray: when, where, and whether it was big.
struct Spray {
    double time;
    engine::Vector3 position;
    bool big;
};

/// The shipped game scene "Velmoor", played headless on a fresh data directory with real Bullet, as the
/// loading scene leaves it: the four configuration tables are read from their shipped copies and handed
/// to the reward control, the wheel and zodiac tables and the configuration before the scene's first
/// frame. Frames are run one at a time, and each frame notes the balls sprayed onto the table and the reel
/// stops heard, so tests can ask when things happened.
class TableSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        GameSaveData::Instance().SetClock([this] { return mNow; });
    }
    void TearDown() override {
        mEngine.reset();
        GameSaveData::Instance().SetClock({});
        SingleData::Instance().SetSlotTable({});
        WheelData::Instance().SetWheelTable({});
        ZodiacData::Instance().SetZodiacTable({});
        engine::Log::SetStderr(true);
    }

    /// Where OpenScene plays: a fresh data directory, or the one of the scene opened before (a restart).
    enum class DataDir { Fresh, Kept };

    /// Opens the scene on a data directory whose store `prepare` may fill first, and runs its first frame.
    /// Any scene opened before is gone first, with its balls and managers, its writes committed.
    void OpenScene(const std::function<void(engine::SettingsStore&)>& prepare = {},
                   DataDir dataDir = DataDir::Fresh) {
        mEngine.reset();
        Velmoor::ballManager.reset();
        Velmoor::ballTriggerAwardManager.reset();
        GameData::smallBallList.clear();
        GameData::bigBallList.clear();
        GameData::FormalStart = false;
        mSprays.clear();
        mReelStops.clear();
        mHeard.clear();
        if (dataDir == DataDir::Fresh || !mData) {
            mData = std::make_unique<testsupport::TempDir>();
        }
        engine::EngineOptions options;
        options.dataDir = mData->Str();
        options.types = {engine::RegisterEngineTypes, RegisterGameTypes};
        mEngine = std::make_unique<engine::Engine>(options);
        mEngine->Service<engine::DeviceServices>().Set(std::make_unique<engine::RecordingDevice>(*mEngine));
        if (prepare) {
            prepare(mEngine->Settings());
        }

        // The loaders stay inactive: they never download, and their tables are the shipped copies.
        engine::SceneObject* loaders = mEngine->CreateObject(Loading::kLoadersObject);
        mEngine->MarkPersistent(loaders);
        loaders->SetActive(false);
        auto* slot = loaders->AddComponent<DownloadGameData>();
        auto* zodiac = loaders->AddComponent<DownloadZodiacData>();
        auto* config = loaders->AddComponent<DownloadingConfig>();
        auto* wheel = loaders->AddComponent<DownWheelData>();
        ReadShipped(*slot, "slot");
        ReadShipped(*zodiac, "zodiac");
        ReadShipped(*config, "config");
        ReadShipped(*wheel, "wheel");
        SingleData::Instance().SetSlotTable(slot);
        ZodiacData::Instance().SetZodiacTable(zodiac);
        WheelData::Instance().SetWheelTable(wheel);
        Loading::downloadGameData = slot;
        Loading::downloadZodiacData = zodiac;
        Loading::downloadingConfig = config;
        Loading::downWheelData = wheel;

        ASSERT_TRUE(mEngine->LoadScene("Velmoor"));
        mEngine->RunFrame(kFrame);
        mLastSmall =
            Velmoor::ballManager ? Velmoor::ballManager->smallBall : engine::Handle<engine::SceneObject>();
        mLastBig =
            Velmoor::ballManager ? Velmoor::ballManager->bigBall : engine::Handle<engine::SceneObject>();
    }

    double Now() const { return mEngine->GetClock().GameTime(); }

    /// Runs one frame and notes what it sprayed and which reels it heard stop.
    void Step() {
        mEngine->RunFrame(kFrame);
        NoteSprays();
        NoteReelStops();
    }
    /// Runs frames until the game clock reads `seconds`.
    void RunUntil(double seconds) {
        while (Now() < seconds) {
            Step();
        }
    }
    void RunFor(double seconds) { RunUntil(Now() + seconds); }
    /// Runs frames until `done` holds or `seconds` have passed; returns whether it held.
    bool RunUntilTrue(const std::function<bool()>& done, double seconds) {
        const double end = Now() + seconds;
        while (!done() && Now() < end) {
            Step();
        }
        return done();
    }

    /// Puts a small ball of the table's pool at `position`, at rest, and lets the physics take it.
    engine::SceneObject* PlaceSmallBall(engine::Vector3 position) {
        Velmoor::ballManager->CreateSmallBall(Emun::SmallBallDropType::MANUAL);
        engine::SceneObject* ball = Velmoor::ballManager->smallBall.Get();
        ball->GetTransform().SetPosition(position);
        mLastSmall = Velmoor::ballManager->smallBall;
        return ball;
    }
    /// Puts a plain big ball of the table's pool at `position`, at rest.
    engine::SceneObject* PlaceBigBall(engine::Vector3 position) {
        engine::SceneObject* ball =
            Velmoor::ballManager->CreateBigBall(Emun::BigBallDropType::MANUAL, position).Get();
        mLastBig = Velmoor::ballManager->bigBall;
        return ball;
    }

    /// Sprays seen since the scene opened (or since the last Clear), in order.
    std::vector<Spray> Sprays(bool big) const {
        std::vector<Spray> found;
        for (const Spray& spray : mSprays) {
            if (spray.big == big) {
                found.push_back(spray);
            }
        }
        return found;
    }
    /// Game times at which a "slotStop" sound began.
    const std::vector<double>& ReelStops() const { return mReelStops; }

    bool Shown(const std::string& name) const {
        const engine::SceneObject* object = mEngine->FindAny(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr && object->ActiveSelf();
    }
    /// How many of the objects `prefix` 0 … count − 1 are shown.
    int ShownCount(const std::string& prefix, int count) const {
        int shown = 0;
        for (int i = 0; i < count; ++i) {
            shown += Shown(prefix + std::to_string(i)) ? 1 : 0;
        }
        return shown;
    }
    float CameraX() const { return mEngine->FindAny("Main Camera")->GetTransform().Position().x; }

    std::unique_ptr<testsupport::TempDir> mData;
    std::unique_ptr<engine::Engine> mEngine;

private:
    static void ReadShipped(DownData& table, const std::string& name) {
        table.dataName = name;
        table.Parse(engine::Resources::ReadFile(engine::Resources::DefaultRoot() + "/data/" + name + ".txt")
                        .value_or(""));
    }

    void NoteSprays() {
        if (!Velmoor::ballManager) {
            return;
        }
        const engine::Handle<engine::SceneObject> small = Velmoor::ballManager->smallBall;
        if (small && small.Get() != mLastSmall.Get()) {
            mSprays.push_back({Now(), small->GetTransform().Position(), false});
        }
        mLastSmall = small;
        const engine::Handle<engine::SceneObject> big = Velmoor::ballManager->bigBall;
        if (big && big.Get() != mLastBig.Get()) {
            mSprays.push_back({Now(), big->GetTransform().Position(), true});
        }
        mLastBig = big;
    }

    /// A source heard playing "slotStop" that was not playing it a frame ago is a reel that stopped; its
    /// playback time says when within the frame.
    void NoteReelStops() {
        std::map<const engine::AudioSource*, bool> heard;
        if (AudioManager* audio = AudioManager::Instance) {
            for (engine::AudioSource* source : audio->Object().GetComponents<engine::AudioSource>()) {
                const bool stop =
                    source->IsPlaying() && source->Clip() && source->Clip()->Name() == "slotStop";
                if (stop && !mHeard[source]) {
                    mReelStops.push_back(Now() - source->PlaybackTime());
                }
                heard[source] = stop;
            }
        }
        mHeard = std::move(heard);
    }

    GameStateGuard mGameState;
    ModeStateGuard mModes;
    PlayStateGuard mPlay;
    const std::chrono::system_clock::time_point mNow = std::chrono::system_clock::now();
    std::vector<Spray> mSprays;
    std::vector<double> mReelStops;
    std::map<const engine::AudioSource*, bool> mHeard;
    engine::Handle<engine::SceneObject> mLastSmall;
    engine::Handle<engine::SceneObject> mLastBig;
};

} // namespace tablescene
