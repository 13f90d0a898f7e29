/*
 * Runs a small table scene, built in code, frame by frame in a real engine and checks the table
 * controller's timing: when the start values appear, how sprays are spaced, how countdowns end and
 * when requests are sent. A test makes the engine, writes stored values if it needs them, builds
 * the scene and then advances game time in fixed steps. Stored values and global state must be in
 * place before the first frame, because the controller's start-up reads them there. Much of the
 * state is static, so guards copy it beforehand and put it back after the engine is gone. Requests
 * go to a local development server that counts them.
 */
#include "game/table/Velmoor.h"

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
#include "engine/net/HttpClient.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "framework/core/TimeUtil.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "game/GameTypes.h"
#include "game/net/HttpManager.h"
#include "game/state/DownloadingConfig.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/state/Loading.h"
#include "game/table/BallManager.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/BoostManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/JackpotManager.h"
#include "game/table/KestalInputController.h"
#include "game/table/PlayLog.h"
#include "game/table/TurnTable.h"
#include "game/ui/ActivityManager.h"
#include "game/ui/NoticeManager.h"
#include "game/ui/PopManager.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Game time moves in steps of this size, so an event can be seen up to one frame late; the
// tolerances in the tests below are one frame for that reason.
constexpr float kFrame = 1.0f / 60.0f;

/// Puts back the run-time state a table start writes.
struct TableStateGuard : GameStateGuard {
    // Flags go back to fixed values, while settings that may differ between runs go back to the
    // copies below. The engine must already be gone when this runs, since a further frame could
    // write the same statics again.
    ~TableStateGuard() {
        GameData::FormalStart = false;
        GameData::firstIntoGame = 0;
        GameData::surplusAddBallCount = surplus;
        GameData::endTimeDis = endTimeDis;
        GameData::accountId = accountId;
        GameData::PartyTimerStart = false;
        GameData::JackpotStart = false;
        GameData::BoostStart = false;
        GameData::SurlusPartyTime = partyTimeLeft;
        BoostManager::Instance().curTime = boostLeft;
        JackpotManager::Instance().curTime = jackpotLeft;
        Corvane::CorvaneSDK::isOrganic = organic;
        Corvane::CorvaneSDK::mediaSource = mediaSource;
        Velmoor::sendNotice = false;
        // Both pointers are static, so without the reset the managers of this table would still be
        // there when the next test starts.
        Velmoor::ballTriggerAwardManager.reset();
        Velmoor::ballManager.reset();
        // The clock installed by SetUp captures the fixture, so it must not stay in the saver
        // after the fixture is destroyed.
        GameSaveData::Instance().SetClock({});
    }
    // These copies are taken when the guard is constructed, so a guard has to exist before the
    // test changes any of the values.
    const int surplus = GameData::surplusAddBallCount;
    const int64_t endTimeDis = GameData::endTimeDis;
    const std::string accountId = GameData::accountId;
    const int partyTimeLeft = GameData::SurlusPartyTime;
    const float boostLeft = BoostManager::Instance().curTime;
    const int jackpotLeft = JackpotManager::Instance().curTime;
    const bool organic = Corvane::CorvaneSDK::isOrganic;
    const std::string mediaSource = Corvane::CorvaneSDK::mediaSource;
};

/// Watches the sprayed-ball flags from before the controller's Update to after it, recording the game
/// time of every frame in which a sprayed ball was released.
class SprayProbe : public engine::ComponentOf<SprayProbe> {
public:
    // Notes whether a release is due before the controller has had its turn in this frame. The
    // manager may not exist yet, which counts as nothing due.
    void Update() override {
        mSmallDue =
            Velmoor::ballTriggerAwardManager && Velmoor::ballTriggerAwardManager->triggerSmallBallAward;
    }
    // A flag that was up in Update and is down now was answered in between, which means a ball
    // came out in this frame. The pointer needs no second check here, because mSmallDue is true
    // only if the manager existed in Update.
    void LateUpdate() override {
        if (mSmallDue && !Velmoor::ballTriggerAwardManager->triggerSmallBallAward) {
            releases.push_back(GetEngine().GetClock().GameTime());
        }
    }
    std::vector<double> releases;

private:
    bool mSmallDue = false;
};

/// A small table scene built in code: the objects the controller finds by name, the configuration table
/// "config" with a known starting ball count, and the root object with the drop input and the controller.
class VelmoorTest : public ::testing::Test {
protected:
    // Differs from each stored ball count used in the cases below (12, 250 and 5), so a result of
    // 77 can only come from the configuration.
    static constexpr int kConfiguredBalls = 77;

    void SetUp() override {
        engine::Log::SetStderr(false);
        GameSaveData::Instance().SetClock([this] { return mNow; });
    }
    void TearDown() override {
        mEngine.reset(); // its connections close before the server stops
        mServer.reset();
        // ServeGame and the binding test overwrite these statics; the copies were taken when the
        // fixture was constructed.
        GameConstData::MarketActivity = mMarketActivity;
        GameConstData::AppId = mAppId;
        GameData::deviceId = mDeviceId;
        engine::Log::SetStderr(true);
    }

    /// Makes the engine on this data directory (the test's own by default); stored values are written
    /// before BuildScene.
    void MakeEngine(const std::string& dataDir = {}) {
        engine::EngineOptions options;
        options.dataDir = dataDir.empty() ? mData.Str() : dataDir;
        options.types = {engine::RegisterEngineTypes, RegisterGameTypes};
        mEngine = std::make_unique<engine::Engine>(options);
        // Installed before any scene object exists, so the controller's start-up already finds the
        // recording device.
        mEngine->Service<engine::DeviceServices>().Set(std::make_unique<engine::RecordingDevice>(*mEngine));
    }

    /// Builds the scene; its first frame runs the controller's start-up.
    void BuildScene() {
        engine::Engine& e = *mEngine;
        // The configuration loader is kept inactive: its table is given here instead of loaded.
        engine::SceneObject* loaders = e.CreateObject("[DownData]");
        // Switched off before the component is added, so the loader is at no point part of an
        // active object.
        loaders->SetActive(false);
        auto* config = loaders->AddComponent<DownloadingConfig>();
        config->Parse(ConfigText());
        // Has to be set before the first frame, in which the controller's start-up runs.
        Loading::downloadingConfig = config;

        e.CreateObject("Main Camera");
        e.CreateObject("notice")->AddComponent<NoticeManager>();
        e.CreateObject("prizebutton")->AddComponent<ActivityManager>();
        e.CreateObject("boostLeft");
        e.CreateObject("boostRight");
        e.CreateObject("boostCollider");
        mButton = e.CreateObject("btn_platformSwitch");
        mButton->AddComponent<engine::Button>();
        e.CreateObject("turntable")->AddComponent<TurnTable>();
        engine::SceneObject* root = e.CreateObject("Velmoor");
        // Added ahead of the controller on the same object, so that its Update sees the spray flag
        // before the controller clears it. Moving this line below the controller would make the
        // probe miss releases.
        mProbe = root->AddComponent<SprayProbe>();
        root->AddComponent<KestalInputController>();
        mVelmoor = root->AddComponent<Velmoor>();
    }

    // For tests that need no stored values. A test that does need them calls MakeEngine, writes
    // the store and only then calls BuildScene.
    void Start() {
        MakeEngine();
        BuildScene();
        mEngine->RunFrame(kFrame);
    }

    /// The shipped configuration table with row 0's starting balls set to kConfiguredBalls.
    static std::string ConfigText() {
        std::string table =
            engine::Resources::ReadFile(engine::Resources::DefaultRoot() + "/data/config.txt").value_or("");
        // The match needs a line break before the 0, so a row such as "10," is not taken for row
        // 0. The cell starts 3 characters further on, past the break, the 0 and the comma:
        // "\n0,50,x" becomes "\n0,77,x". If the file can't be read, the text is empty, nothing
        // matches and it is returned as it is.
        const size_t row = table.find("\n0,");
        if (row != std::string::npos) {
            const size_t cell = row + 3;
            table.replace(cell, table.find(',', cell) - cell, std::to_string(kConfiguredBalls));
        }
        return table;
    }

    /// Whether a source of the table's sound player plays the clip of this name.
    bool IsPlaying(const std::string& clip) const {
        for (engine::AudioSource* source : mVelmoor->Object().GetComponents<engine::AudioSource>()) {
            if (source->IsPlaying() && source->Clip() != nullptr && source->Clip()->Name() == clip) {
                return true;
            }
        }
        return false;
    }

    /// Serves the game-server requests from a development server on loopback, whose login always fails
    /// (500) so that no answer starts further requests.
    void ServeGame() {
        devserver::DevServerOptions options;
        // Port 0 lets the system pick a free port, so the address is known only after Start and is
        // read from BaseUrl below. Call this before the scene's first frame, or the start-up
        // requests go to the configured address instead.
        options.port = 0;
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->Start());
        mServer->SetFault("/Prod/marketingActivity/init",
                          devserver::Fault{devserver::FaultKind::ServerError, 0.0});
        GameConstData::MarketActivity = mServer->BaseUrl() + "/Prod/marketingActivity/";
    }
    /// Requests of this path word the server has had, once every request sent so far is answered.
    int Asked(const std::string& word) {
        // The count runs from the server's start, so tests that care about new requests compare it
        // with an earlier reading.
        mEngine->Service<engine::HttpClient>().PumpUntilIdle(10.0);
        return mServer->RequestCount("/Prod/marketingActivity/" + word);
    }

    /// Runs frames until `seconds` of game time have passed since the engine started.
    void RunUntil(double seconds) {
        // The time is absolute, not a duration, so callers add to the current game time when they
        // want to wait. If the moment has already passed, no frame runs.
        while (mEngine->GetClock().GameTime() < seconds) {
            mEngine->RunFrame(kFrame);
        }
    }

    // Declared first, so it copies the statics before the other members are set up and is
    // destroyed after them.
    TableStateGuard mGuard;
    /// The saver's wall clock, fixed so that no day change falls inside a test.
    const std::chrono::system_clock::time_point mNow = std::chrono::system_clock::now();
    testsupport::TempDir mData;
    std::unique_ptr<engine::Engine> mEngine;
    // These three point into the scene of the current engine. BuildScene sets them anew, and they
    // must not be used once the engine is reset.
    engine::SceneObject* mButton = nullptr;
    SprayProbe* mProbe = nullptr;
    Velmoor* mVelmoor = nullptr;
    const std::string mMarketActivity = GameConstData::MarketActivity;
    const std::string mAppId = GameConstData::AppId;
    const std::string mDeviceId = GameData::deviceId;
    std::unique_ptr<devserver::DevServer> mServer;
};

TEST_F(VelmoorTest, FirstStartAndLaterStartsSetBallsBonusHintAndFreeBallUses) {
    // The first columns are what is stored, the last three what is expected. The stored 7
    // free-ball uses survive only if the player has redeemed before: with firstRedeemClick 0 the
    // count is 30 again, with 1 it stays 7, and a stored -1 is read as 0.
    const struct {
        const char* name;
        bool enteredBefore;
        int storedBalls;
        int storedBonus;
        int firstRedeemClick;
        int storedSurplus;
        int balls;
        int bonus;
        int surplus;
    } cases[] = {
        {"first start after installation", false, 0, 0, 0, 0, kConfiguredBalls, 1000, 30},
        {"later start, never redeemed", true, 12, 3456, 0, 7, 12, 3456, 30},
        {"later start, redeemed before", true, 250, 1999, 1, 7, 250, 1999, 7},
        {"stored uses below 0 count as none", true, 5, 1000, 1, -1, 5, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own guard, directory and engine. The guard's destructor clears
        // FormalStart and firstIntoGame, which the checks at 0.9 s expect to be unset.
        TableStateGuard guard;
        testsupport::TempDir data;
        MakeEngine(data.Str());
        engine::SettingsStore& store = mEngine->Settings();
        if (c.enteredBefore) {
            // Played earlier today: no day change resets the free-ball uses.
            store.SetInt("lastLoginDate", std::stoi(Corvane::TimeUtil::GetToday(mNow)));
            store.SetInt("firstIntoGame", 1);
            store.SetInt("SurlusNormalBall", c.storedBalls);
            store.SetInt("SuperBouns", c.storedBonus);
        }
        store.SetInt("firstRedeemClick", c.firstRedeemClick);
        store.SetInt("surplusAddBallCount", c.storedSurplus);
        BuildScene();
        mEngine->RunFrame(kFrame);

        // The checks come in pairs around each step of the opening: 0.9 s and 1.1 s around the
        // balls at 1 s, 2.9 s and 3.1 s around the start of play at 3 s. The margin of 0.1 s is
        // six frames, more than the one-frame delay.
        RunUntil(0.9);
        EXPECT_FALSE(GameData::FormalStart);
        EXPECT_EQ(GameData::firstIntoGame, 0) << "the balls are set at 1 s";
        RunUntil(1.1);
        EXPECT_EQ(GameData::SurlusNormalBall, c.balls);
        EXPECT_EQ(GameData::SuperBouns, c.bonus);
        EXPECT_EQ(GameData::firstIntoGame, 1);
        RunUntil(2.9);
        EXPECT_FALSE(GameData::FormalStart) << "drops wait for the camera";
        RunUntil(3.1);
        EXPECT_TRUE(GameData::FormalStart);
        EXPECT_EQ(GameData::surplusAddBallCount, c.surplus);
        const engine::Vector3 camera = mEngine->Find("Main Camera")->GetTransform().Position();
        EXPECT_NEAR(camera.x, Velmoor::kTablePosition.x, 1e-3);
        EXPECT_NEAR(camera.z, Velmoor::kTablePosition.z, 1e-3);
        if (PopManager* pop = Velmoor::popManager.Get()) {
            if (pop->guideRedeem && pop->skeleton_hand) {
                EXPECT_EQ(pop->guideRedeem->ActiveSelf(), c.firstRedeemClick != 1);
                EXPECT_EQ(pop->skeleton_hand->ActiveSelf(), c.firstRedeemClick == 1);
            }
        }
        // The fixture owns the engine, so without this it would outlive the case's directory and
        // guard, which go at the end of this block.
        mEngine.reset();
    }
}

TEST_F(VelmoorTest, ThreeOwedSpraysComeOutHalfASecondApart) {
    Start();
    GameData::PartyTimeTigger = false;
    RunUntil(0.5);
    const double owedAt = mEngine->GetClock().GameTime();
    Velmoor::eventManager.Invoke(EventKey::AutoSpraySmallBall, {3});
    // The releases are due about 0, 0.5 and 1 s after the event. Waiting 2 s leaves room for a
    // fourth to show up if too many were owed.
    RunUntil(owedAt + 2.0);

    ASSERT_EQ(mProbe->releases.size(), 3u);
    EXPECT_LE(mProbe->releases[0] - owedAt, kFrame + 1e-9) << "the first comes with the next frame";
    // Releases happen only on frames, so a gap can be off by one frame; the 1e-9 absorbs rounding
    // in the summed times.
    EXPECT_NEAR(mProbe->releases[1] - mProbe->releases[0], 0.5, kFrame + 1e-9);
    EXPECT_NEAR(mProbe->releases[2] - mProbe->releases[1], 0.5, kFrame + 1e-9);
    EXPECT_EQ(Velmoor::ballTriggerAwardManager->autoSpraySmallBall, 0);
    EXPECT_FALSE(Velmoor::ballTriggerAwardManager->triggerSmallBallAward);
}

TEST_F(VelmoorTest, OneFrameAnswersEveryRaisedRequestOnce) {
    ServeGame();
    mServer->SetFault("/Prod/marketingActivity/marquee",
                      devserver::Fault{devserver::FaultKind::ServerError, 0.0});
    Start();
    // The notice request of the start has failed, which asks for one more, like the flag raised below.
    const int asked = Asked("marquee");
    GameData::PartyTimeTigger = false;
    // No mode has time left, whatever an earlier table in this process ran.
    GameData::SurlusPartyTime = 0;
    BoostManager::Instance().curTime = 0.0f;
    JackpotManager::Instance().curTime = 0;
    BallTriggerAwardManager& awards = *Velmoor::ballTriggerAwardManager;
    awards.triggerSmallBallAward = true;
    awards.triggerBigBallAward = true;
    GameData::PartyTimerStart = true;
    GameData::JackpotStart = true;
    GameData::BoostStart = true;
    Velmoor::sendNotice = true;
    // The play log is shared by the whole process and may already hold starts from earlier tests,
    // so only the difference counts.
    const PlayLog::Tally before = PlayLog::Instance().Counts();
    mEngine->RunFrame(kFrame);

    EXPECT_FALSE(awards.triggerSmallBallAward);
    EXPECT_FALSE(awards.triggerBigBallAward);
    EXPECT_FALSE(GameData::PartyTimerStart);
    EXPECT_FALSE(GameData::JackpotStart);
    EXPECT_FALSE(GameData::BoostStart);
    EXPECT_FALSE(Velmoor::sendNotice);
    const PlayLog::Tally after = PlayLog::Instance().Counts();
    for (size_t mode = 0; mode < after.modeStarts.size(); ++mode) {
        EXPECT_EQ(after.modeStarts[mode], before.modeStarts[mode] + 1) << "session report, mode " << mode;
    }
    // No mode really runs here: each timer's first tick, in this frame, sees nothing left and stops.
    EXPECT_FALSE(mVelmoor->IsRepeating("PartTimeCountDown"));
    EXPECT_FALSE(mVelmoor->IsRepeating("JackpotCountDown"));
    EXPECT_FALSE(mVelmoor->IsRepeating("BoostCountDown"));

    // Checks at 4.9 s and about 5.1 s enclose the 5 s delay. Two things asked for notices, the
    // failed request and the raised flag, yet the count grows by one.
    RunUntil(mEngine->GetClock().GameTime() + 4.9);
    EXPECT_EQ(Asked("marquee"), asked);
    RunUntil(mEngine->GetClock().GameTime() + 0.2);
    EXPECT_EQ(Asked("marquee"), asked + 1) << "notices are asked for again after 5 s";
}

TEST_F(VelmoorTest, PartyTimeCountsDownEverySecondAndTheBackgroundMusicReturnsAfterIt) {
    Start();
    mEngine->Settings().SetInt("firstTiggerPartyTime", 1);
    RunUntil(1.5);
    GameData::PartyTimeTigger = false;
    // Eight lamps are already lit, so the spray event below lights the ninth.
    GameData::PartyTimeLightCount = 8;
    Velmoor::eventManager.Invoke(EventKey::AutoSpraySmallBall, {3});
    ASSERT_TRUE(GameData::PartyTimeTigger) << "the ninth lamp starts party time";
    const double started = mEngine->GetClock().GameTime();
    mEngine->RunFrame(kFrame);
    EXPECT_EQ(GameData::SurlusPartyTime, 29) << "the first tick comes in the frame that sees the start";

    // The first tick leaves 29 and each later one takes off 1, so k seconds after it 29 - k is
    // left: 1 at 28 s and 0 at 29 s. The tick at 30 s finds 0 and stops the timer, and the music
    // changes at 31 s. The checks lie half a second after each tick, well away from the frame in
    // which it falls.
    RunUntil(started + 28.5);
    EXPECT_EQ(GameData::SurlusPartyTime, 1);
    RunUntil(started + 29.5);
    EXPECT_EQ(GameData::SurlusPartyTime, 0);
    EXPECT_FALSE(GameData::PartyTimeTigger) << "the tick that reaches 0 ends party time";
    EXPECT_TRUE(mVelmoor->IsRepeating("PartTimeCountDown")) << "the timer sees the 0 at its next tick";
    RunUntil(started + 30.5);
    EXPECT_EQ(GameData::SurlusPartyTime, 0);
    EXPECT_FALSE(mVelmoor->IsRepeating("PartTimeCountDown"));
    EXPECT_FALSE(IsPlaying("background"));
    RunUntil(started + 31.5);
    EXPECT_TRUE(IsPlaying("background")) << "1 s after the last tick";
    EXPECT_FALSE(IsPlaying("partyTimeBg"));
}

TEST_F(VelmoorTest, ThePlatformButtonShowsForTheInstallsItsSwitchNames) {
    const struct {
        int platformSwitch;
        bool organic;
        const char* mediaSource;
        // By these rows, 0 hides the button and 3 shows it whatever the install. 1 shows it for
        // organic installs and for "User_invite", 2 for a paid source such as "facebook" but not
        // for organic installs, and 4 for "User_invite" only if the install is not organic. The
        // values outside this range, 5 and -1, hide it.
        bool shown;
    } cases[] = {
        {0, true, "", false},
        {0, false, "User_invite", false},
        {1, true, "", true},
        {1, false, "User_invite", true},
        {1, false, "facebook", false},
        {2, true, "", false},
        {2, false, "facebook", true},
        {3, true, "", true},
        {3, false, "x", true},
        {4, false, "User_invite", true},
        {4, true, "User_invite", false},
        {5, false, "", false},
        {-1, true, "", false},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platformSwitch << " " << c.organic << " " << c.mediaSource);
        // The rule is checked on its own first, then through the globals and the button. One scene
        // serves all rows, which turn the button both on and off, so a method that could only hide
        // or only show it would fail.
        EXPECT_EQ(Velmoor::PlatformButtonShown(c.platformSwitch, c.organic, c.mediaSource), c.shown);
        GameData::platformSwitch = c.platformSwitch;
        Corvane::CorvaneSDK::isOrganic = c.organic;
        Corvane::CorvaneSDK::mediaSource = c.mediaSource;
        mVelmoor->CheckBtnPlatfromSwitch();
        EXPECT_EQ(mButton->ActiveSelf(), c.shown);
    }
}

TEST_F(VelmoorTest, TheActivityCountDownAsksForTheNextActivityOnTheThirdSave) {
    ServeGame();
    mServer->ClearActivity();
    // Set before Start, because the first frame already takes one off. The saves at about 0, 1 and
    // 2 s bring 3 down to 2, 1 and 0, and the request goes out with the last.
    GameData::endTimeDis = 3;
    Start();
    EXPECT_EQ(GameData::endTimeDis, 2) << "the first save runs in the first frame";
    RunUntil(1.95);
    EXPECT_EQ(Asked("userActivities"), 0);
    RunUntil(2.05);
    EXPECT_EQ(Asked("userActivities"), 1);
    EXPECT_EQ(GameData::endTimeDis, 0);
    // Three more seconds of saves must neither repeat the request nor take the count below 0.
    RunUntil(5.0);
    EXPECT_EQ(Asked("userActivities"), 1);
    EXPECT_EQ(GameData::endTimeDis, 0);
}

TEST_F(VelmoorTest, ThePushAndAttributionIdsAreBoundOnlyOnceTheAccountIsKnown) {
    ServeGame();
    Start();
    GameData::accountId = "";
    // With a push id stored, the missing account is the only thing left that can hold this request
    // back.
    mEngine->Settings().SetString("OneSingalPlayerId", "push-1");
    Velmoor::SendOneSignalPlayerId();
    Velmoor::SendAppFlyerPlayerId();
    EXPECT_EQ(Asked("simpleBind"), 0);

    // A login that answers binds both to the new account.
    mServer->ClearFaults();
    GameConstData::AppId = "velmoor-test";
    GameData::deviceId = "device-under-test";
    HttpManager::Instance().InitDataAsync();
    // Waiting for idle also covers the two bind requests that the login's answer sets off, one for
    // each id.
    EXPECT_EQ(Asked("simpleBind"), 2);
    ASSERT_FALSE(GameData::accountId.empty());
    std::map<std::string, devserver::Binding> bound;
    for (const devserver::Binding& binding : mServer->Bindings(GameData::accountId)) {
        bound[binding.type] = binding;
    }
    // Indexing the map with a type that was not bound gives a default Binding, so a missing one
    // shows up as a failed comparison.
    EXPECT_EQ(bound["Appsflyer"].appId, GameConstData::AppPackage);
    EXPECT_EQ(bound["Appsflyer"].userId, Corvane::TLAppsFlyer::GetAppFlyerID());
    EXPECT_EQ(bound["OneSignal"].userId, "push-1");

    // Now the account is known but the push id is empty, and the count must stay at 2.
    mEngine->Settings().SetString("OneSingalPlayerId", "");
    Velmoor::SendOneSignalPlayerId();
    EXPECT_EQ(Asked("simpleBind"), 2);
}

} // namespace
