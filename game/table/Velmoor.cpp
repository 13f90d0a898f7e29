/*
 * Builds the table scene and keeps it running. Start-up reads the settings, creates the managers
 * and root components and starts the camera opening; after that each frame polls flags raised by
 * other code and turns them into balls, music, timers and requests. Named one-second timers save
 * the game and count down boost, jackpot and party time, while short routines put delays before
 * sounds, sprays and notice requests. Start-up depends on its order: the counters are restored
 * before a ball can score, and the first save follows the start pass of the new components.
 */
#include "game/table/Velmoor.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/DeviceServices.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "framework/sdk/TMobileConfig.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/net/HttpManager.h"
#include "game/slots/SymbolBoard.h"
#include "game/state/ConfigData.h"
#include "game/state/DownData.h"
#include "game/state/DownloadingConfig.h"
#include "game/state/Emun.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/state/Loading.h"
#include "game/state/WheelData.h"
#include "game/table/AudioManager.h"
#include "game/table/AudioResource.h"
#include "game/table/BallManager.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/BoostManager.h"
#include "game/table/EffectManager.h"
#include "game/table/EventConst.h"
#include "game/table/EventManager.h"
#include "game/table/GameTest.h"
#include "game/table/InitPusherBoardData.h"
#include "game/table/JackpotManager.h"
#include "game/table/KestalInputController.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/NumTwinkle.h"
#include "game/table/PartyTimeManager.h"
#include "game/table/PlayLog.h"
#include "game/table/TurnTable.h"
#include "game/ui/ActivityManager.h"
#include "game/ui/ApplicationJump.h"
#include "game/ui/NoticeManager.h"
#include "game/ui/PopManager.h"

#include <string>

std::unique_ptr<BallTriggerAwardManager> Velmoor::ballTriggerAwardManager;
std::unique_ptr<BallManager> Velmoor::ballManager;
// The event manager lives through scene changes, unlike the two owners above, which InitGameData
// replaces when a scene starts. Handlers registered on it therefore have to go with the manager
// that registered them.
EventManager Velmoor::eventManager;

namespace {

// Timer names: CancelRepeat must be given the same name as Repeat, or the countdown goes on.
constexpr const char* kSaveTimer = "SaveData";
constexpr const char* kPartyTimeTimer = "PartTimeCountDown";
constexpr const char* kJackpotTimer = "JackpotCountDown";
constexpr const char* kBoostTimer = "BoostCountDown";

// Null when there is no current engine. The opening's tween callback and the push binding use this
// and must check the result.
engine::SettingsStore* Store() {
    engine::Engine* current = engine::Engine::TryCurrent();
    return current != nullptr ? &current->Settings() : nullptr;
}

/// The stored free-ball uses: a count below 0 (written by older builds that stored before clamping) would
/// leave the popup unusable for the day and is read as 0.
int StoredSurplusAddBallCount(const engine::SettingsStore& store) {
    const int stored = store.GetInt("surplusAddBallCount");
    if (stored < 0) {
        engine::Log::Warning("stored surplusAddBallCount " + std::to_string(stored) + " is below 0; using 0");
        return 0;
    }
    return stored;
}

/// The configuration's starting ball count; a cell that is not a whole number of 0 or more falls back to
/// GameConstData::InitBall.
int InitialBallCount() {
    std::string cell;
    if (Loading::downloadingConfig) {
        cell = Loading::downloadingConfig->GetDataByIdAndName(0, "initialBall");
    }
    const std::optional<int> value = DownData::ParseInt(cell);
    // A cell of "30" starts the player with 30 balls and "0" is accepted as a start without balls,
    // while a negative number or other text falls back to InitBall.
    if (!value || *value < 0) {
        engine::Log::Warning("configuration initialBall \"" + cell +
                             "\" is not a ball count; starting with " +
                             std::to_string(GameConstData::InitBall));
        return GameConstData::InitBall;
    }
    return *value;
}

/// The object of this name, active or not; a missing one is logged and the feature that needs it is left
/// out.
engine::SceneObject* Require(engine::Engine& engine, std::string_view name) {
    engine::SceneObject* object = engine.FindAny(name);
    if (object == nullptr) {
        engine::Log::Error("Velmoor: the scene has no object \"" + std::string(name) + "\"");
    }
    return object;
}

// Without a sound player this does nothing, so routines that resume after a wait need no check of
// their own.
void PlayClip(std::string_view name, bool loop) {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Play(name, loop);
    }
}

void StopClip(std::string_view name) {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Stop(name);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Start-up

void Velmoor::Start() {
    engine::Engine& engine = GetEngine();
    engine::SettingsStore& store = engine.Settings();
    GameData::totalSlotsCount =
        GameSaveData::ReadCapped(store, "totalSlotsCount", GameSaveData::kMaxSlotCount);
    GameData::surplusAddBallCount = StoredSurplusAddBallCount(store);
    GameData::lastLoginDate = store.GetInt("lastLoginDate");

    engine.Service<engine::DeviceServices>().Get().SetSleepTimeout(engine::Device::kNeverSleep);

    InitGameData();
    // The routine suspends at its opening wait, so the camera is placed at its entry pose below
    // before the move to the table begins.
    StartRoutine(StratScene());

    if (engine::SceneObject* camera = Require(engine, "Main Camera")) {
        camera->GetTransform().SetPosition(kEntryPosition);
        camera->GetTransform().SetEulerAngles(kEntryEuler);
    }
    Corvane::Share::StatisticSpeaker::Report("into_game_successed", "", "success");
    WheelData::Instance().InitData();
    // Still ahead of the first save: InitGameData only registered the save timer, and its first
    // tick comes after this method has returned.
    GameData::slotTotalCount = GameSaveData::ReadCapped(store, "slotTotalCount", GameSaveData::kMaxSlotCount);

    HttpManager::Instance().InitDataAsync();
    HttpManager::Instance().InitMarqueeDataAsync();
}

void Velmoor::InitGameData() {
    engine::Engine& engine = GetEngine();
    engine::SceneObject& root = Object();

    // SmallBall::CollisionState finds a box by looking up the volume's tag in this table, so it
    // has to be loaded before balls meet the boxes.
    boxTable = BoxTable::Load(engine.GetResources());
    root.AddComponent<AudioManager>();
    AudioResource::Instance().audioResource.assign(GameConstData::audioResource.begin(),
                                                   GameConstData::audioResource.end());
    ConfigData::Instance().LoadingResourceConfig();

    ballManager = std::make_unique<BallManager>();
    ballManager->Init();
    // Replacing the previous scene's manager lets its event handlers lapse before the new ones register.
    ballTriggerAwardManager = std::make_unique<BallTriggerAwardManager>();
    ballTriggerAwardManager->Init();

    // These start in this frame's start pass, right after this one: the ball restore and the balance
    // restore run there, before the first save below.
    root.AddComponent<InitPusherBoardData>();
    symbolBoard = root.AddComponent<SymbolBoard>();
    popManager = root.AddComponent<PopManager>();
    modelNumberManager = root.AddComponent<ModelNumberManager>();
    // Set now rather than after the opening: balls left lying over the scoring area score in the first
    // second, and the setter would store their points added to a counter still at 0 over the saved one.
    RestoreCounters();
    effectManager = root.AddComponent<EffectManager>();

    kestalInputController = GetComponent<KestalInputController>();
    if (!kestalInputController) {
        engine::Log::Error("Velmoor: the root object has no KestalInputController");
    }

    notice = Require(engine, "notice");
    // Cleared first, so a scene without the object leaves null here and not an earlier value.
    noticeManager = nullptr;
    if (notice) {
        noticeManager = notice->GetComponent<NoticeManager>();
        notice->SetActive(false);
    }

    activityManager = nullptr;
    if (engine::SceneObject* prizeButton = Require(engine, "prizebutton")) {
        activityManager = prizeButton->GetComponent<ActivityManager>();
    }
    if (activityManager) {
        activityManager->SetActivityState(false);
    }

    boostLeft = Require(engine, "boostLeft");
    boostRight = Require(engine, "boostRight");
    boostCollider = Require(engine, "boostCollider");

    btnPlatformSwitch = Require(engine, "btn_platformSwitch");
    if (btnPlatformSwitch) {
        if (engine::Button* button = btnPlatformSwitch->GetComponent<engine::Button>()) {
            button->OnClick().AddListener([] {
                ApplicationJump::Instance().JumpGameSwitch();
                Corvane::Share::StatisticSpeaker::Report(EventConst::PlovanaClick, "", "success");
            });
        } else {
            engine::Log::Error("Velmoor: \"btn_platformSwitch\" has no button");
        }
        // Hidden until CheckBtnPlatfromSwitch, at the end of this method, decides from the
        // platform switch and the install source.
        btnPlatformSwitch->SetActive(false);
    }

    gameTest = root.AddComponent<GameTest>();

    // First call in this frame's timer pass, which follows the start pass of the components added above.
    Repeat(kSaveTimer, 0.0, 1.0, [this] { SaveData(); });

    turnTable = nullptr;
    if (engine::SceneObject* table = Require(engine, "turntable")) {
        turnTable = table->GetComponent<TurnTable>();
    }
    ApplicationJump::Instance().SetApplicationJumpUrl();
    CheckBtnPlatfromSwitch();
}

void Velmoor::RestoreCounters() {
    ModelNumberManager* numbers = modelNumberManager.Get();
    if (numbers == nullptr) {
        return;
    }
    const engine::SettingsStore& store = GetEngine().Settings();
    // The stored flag, not the counts, tells a first run from a later one. A player who left with
    // 0 balls therefore comes back with 0, and the configuration's starting count is given only
    // while the flag is still 0.
    if (store.GetInt("firstIntoGame") != 0) {
        numbers->NormalBallCount(store.GetInt("SurlusNormalBall"));
        numbers->SuperBounsCount(store.GetInt("SuperBouns"));
    } else {
        numbers->NormalBallCount(InitialBallCount());
        numbers->SuperBounsCount(GameConstData::SuperBounsBaseValue);
    }
}

engine::Routine Velmoor::StratScene() {
    co_await engine::Wait(kOpeningDelay);

    engine::Engine& engine = GetEngine();
    if (engine::SceneObject* camera = Require(engine, "Main Camera")) {
        engine::Transform& transform = camera->GetTransform();
        engine::Tweens::Move(transform, kTablePosition, kOpeningMoveSeconds);
        // Move and turn start together and last equally long, so the end of the turn marks the end
        // of both and only this tween carries the callback.
        engine::Tweens::Rotate(transform, kTableEuler, kOpeningMoveSeconds, engine::RotateMode::Fast)
            .OnComplete([] {
                GameData::FormalStart = true;
                engine::SettingsStore* store = Store();
                // The callback captures nothing and looks up the store and the popup manager when
                // the tween ends, since either may be gone by then. A missing store counts as not
                // redeemed, which is why the branch for redeemed players can use the pointer
                // unchecked.
                const bool redeemedBefore = store != nullptr && store->GetInt("firstRedeemClick") == 1;
                PopManager* pop = popManager.Get();
                if (redeemedBefore) {
                    if (pop != nullptr && pop->skeleton_hand) {
                        pop->skeleton_hand->SetActive(true);
                    }
                    GameData::surplusAddBallCount = StoredSurplusAddBallCount(*store);
                } else {
                    if (pop != nullptr && pop->guideRedeem) {
                        pop->guideRedeem->SetActive(true);
                    }
                    // Until the first redeem, the free-ball uses are set to the full constant,
                    // replacing the stored value that Start read.
                    GameData::surplusAddBallCount = GameConstData::SurplusAddBallCount;
                }
            });
    }

    // The tweens run on their own, so everything from here on happens in the frame they start,
    // while the camera is still moving and before the callback sets FormalStart.
    engine::SettingsStore& store = engine.Settings();
    GameData::dropNormalBallCount =
        GameSaveData::ReadCapped(store, "dropNormalBallCount", GameSaveData::kMaxDropBallCount);
    if (ModelNumberManager* numbers = modelNumberManager.Get()) {
        // Restored at start-up (RestoreCounters) and counted on since; shown now that the displays have
        // set up their places.
        numbers->NormalBallCount(numbers->NormalBallCount());
        numbers->SuperBounsCount(numbers->SuperBounsCount());
        if (numbers->numTwinkle) {
            numbers->numTwinkle->Show(true);
        }
    }
    // Uses the three objects that InitGameData looked up; one that the scene lacks was logged
    // there and is passed on empty.
    BoostManager::Instance().BoostInit(boostLeft, boostRight, boostCollider);
    PlayClip("background", true);
    GameData::firstIntoGame = 1;
    SendOneSignalPlayerId();
}

// ---------------------------------------------------------------------------------------------------------
// Per frame

void Velmoor::Update() {
    CheckBallAwardState();
    UpdatePartyTime();
    UpdateJackpotTime();
    UpdateBoost();
    CheckNoticeData();
}

void Velmoor::CheckBallAwardState() {
    BallTriggerAwardManager* awards = ballTriggerAwardManager.get();
    if (awards == nullptr) {
        return;
    }
    if (awards->triggerSmallBallAward) {
        if (ballManager) {
            ballManager->CreateSmallBall(Emun::SmallBallDropType::AUT0);
        }
        // One raised flag is worth one ball. Lowering it here keeps the next frame from making
        // another; after the wait CreateSpraySmallBall hands over to the award manager, which owns
        // the flag. The big-ball branch works the same way with its own flag and wait.
        awards->triggerSmallBallAward = false;
        StartRoutine(CreateSpraySmallBall());
        if (effectManager) {
            effectManager->CreateBallLight(0);
        }
    }
    if (awards->triggerBigBallAward) {
        if (ballManager) {
            ballManager->CreateBigBall(Emun::BigBallDropType::AUT0, engine::Vector3{0.0f, 0.0f, 0.0f});
        }
        awards->triggerBigBallAward = false;
        StartRoutine(CreateSprayBigBall());
        if (effectManager) {
            effectManager->CreateBallLight(1);
        }
    }
}

void Velmoor::UpdatePartyTime() {
    if (!GameData::PartyTimerStart) {
        return;
    }
    // The background loop stops before the start sound plays, and the party loop follows
    // kMusicDelay seconds later from PartyTimeStartMusic. PartyTimeManager stops that loop when
    // party time ends.
    StopClip("background");
    PlayClip("partyTimeStart", false);
    StartRoutine(PartyTimeStartMusic());
    // Lowered so that one start sets up one timer. PartyTimeManager does not raise the flag when
    // party time is granted again while running; the timer already going then simply finds 30
    // seconds on the display again.
    GameData::PartyTimerStart = false;
    PlayLog::Instance().RecordModeStart(PlayLog::Mode::PartyTime);
    Repeat(kPartyTimeTimer, 0.0, 1.0, [this] { PartTimeCountDown(); });
}

void Velmoor::UpdateJackpotTime() {
    if (!GameData::JackpotStart) {
        return;
    }
    // Lowered before the timer is set up, so the following frames do not start the countdown
    // again. The remaining time itself is kept in JackpotManager::curTime.
    GameData::JackpotStart = false;
    PlayLog::Instance().RecordModeStart(PlayLog::Mode::Jackpot);
    Repeat(kJackpotTimer, 0.0, 1.0, [this] { JackpotCountDown(); });
}

void Velmoor::UpdateBoost() {
    if (!GameData::BoostStart) {
        return;
    }
    GameData::BoostStart = false;
    PlayLog::Instance().RecordModeStart(PlayLog::Mode::Boost);
    Repeat(kBoostTimer, 0.0, 1.0, [this] { BoostCountDown(); });
}

void Velmoor::CheckNoticeData() {
    if (!sendNotice) {
        return;
    }
    // Lowered first, so one raise leads to one marquee request, sent kNoticeRetrySeconds later by
    // SendNotice; otherwise each frame of the wait would queue another.
    sendNotice = false;
    StartRoutine(SendNotice());
}

// ---------------------------------------------------------------------------------------------------------
// Platform button

bool Velmoor::PlatformButtonShown(int platformSwitch, bool isOrganic, std::string_view mediaSource) {
    // Case 1 covers organic installs and user invites, cases 2 and 4 non-organic installs, and
    // case 3 everyone. A non-organic install from some other media source thus sees the button
    // with 2 but not with 1, while an invited, non-organic player sees it with both. Other values
    // hide it.
    switch (platformSwitch) {
    case 1:
        return isOrganic || mediaSource == Corvane::CorvaneSDK::kUserInvite;
    case 2:
    case 4:
        return !isOrganic;
    case 3:
        return true;
    default:
        return false;
    }
}

void Velmoor::CheckBtnPlatfromSwitch() {
    if (!btnPlatformSwitch) {
        return;
    }
    // Reads the three values as they stand now, so the button follows a later change only when
    // this method is called again.
    btnPlatformSwitch->SetActive(PlatformButtonShown(GameData::platformSwitch, Corvane::CorvaneSDK::isOrganic,
                                                     Corvane::CorvaneSDK::mediaSource));
}

// ---------------------------------------------------------------------------------------------------------
// Timers

void Velmoor::SaveData() {
    GameSaveData& save = GameSaveData::Instance();
    save.SaveSmallBall(); // saves the balances first
    save.SaveBigBall();

    // This runs once a second, so endTimeDis counts seconds. From 2 it goes to 1 and then 0, where
    // the activity data is requested once; later ticks skip the block until a new positive value
    // is set.
    if (GameData::endTimeDis > 0) {
        --GameData::endTimeDis;
        if (GameData::endTimeDis <= 0) {
            GameData::endTimeDis = 0;
            HttpManager::Instance().InitActivityDataAsync();
        }
    }
}

void Velmoor::BoostCountDown() {
    BoostManager& boost = BoostManager::Instance();
    // The time is tested before the end check runs, so the timer is cancelled on the first tick
    // that already finds no time left, and CheckBoostEndState still runs on that tick.
    // JackpotCountDown follows the same order.
    if (boost.curTime <= 0) {
        CancelRepeat(kBoostTimer);
    }
    boost.CheckBoostEndState();
}

void Velmoor::JackpotCountDown() {
    JackpotManager& jackpot = JackpotManager::Instance();
    if (jackpot.curTime <= 0) {
        CancelRepeat(kJackpotTimer);
    }
    jackpot.CheckJackpotEndState();
}

void Velmoor::PartTimeCountDown() {
    const ModelNumberManager* numbers = modelNumberManager.Get();
    // The number on the display is the countdown itself, lowered by CheckPartyTimeEndState on each
    // tick; the GameData value is read only when there is no display.
    const int left = numbers != nullptr ? numbers->NnumberPartTime() : GameData::SurlusPartyTime;
    // The first tick comes at once and turns 30 into 29, so the 30th tick reaches 0 and ends party
    // time. The 31st finds 0 here, cancels the timer and brings the background music back after
    // kMusicDelay.
    if (left <= 0) {
        CancelRepeat(kPartyTimeTimer);
        StartRoutine(StratBgMusic());
    }
    PartyTimeManager::Instance().CheckPartyTimeEndState();
}

// ---------------------------------------------------------------------------------------------------------
// Routines

engine::Routine Velmoor::SendNotice() {
    co_await engine::Wait(kNoticeRetrySeconds);
    HttpManager::Instance().InitMarqueeDataAsync();
}

engine::Routine Velmoor::PartyTimeStartMusic() {
    co_await engine::Wait(kMusicDelay);
    PlayClip("partyTimeBg", true);
}

engine::Routine Velmoor::StratBgMusic() {
    co_await engine::Wait(kMusicDelay);
    PlayClip("background", true);
}

engine::Routine Velmoor::CreateSpraySmallBall() {
    co_await engine::Wait(GameConstData::AutoSpraySmallBallTime);
    // Looked up after the wait and not held across it, because a new scene may have replaced the
    // manager in the meantime. CreateSprayBigBall does the same.
    if (ballTriggerAwardManager) {
        ballTriggerAwardManager->CheckAutoSpraySmallBallState();
    }
}

engine::Routine Velmoor::CreateSprayBigBall() {
    co_await engine::Wait(GameConstData::AutoSprayBigBallTime);
    if (ballTriggerAwardManager) {
        ballTriggerAwardManager->CheckAutoSprayBigBallState();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Identifier binding

void Velmoor::SendOneSignalPlayerId() {
    const engine::SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    const std::string playerId = store->GetString("OneSingalPlayerId");
    // Both ids are needed for a binding. When one is missing nothing is sent and no retry is set
    // up here, so the method has to be called again once both are present.
    if (playerId.empty() || GameData::accountId.empty()) {
        return;
    }
    std::string pushAppId;
    // An exception from the SDK configuration would otherwise leave through StratScene, which
    // calls this as its last step. It costs only the push binding.
    try {
        pushAppId = Corvane::TMobileConfig::current().GetAppId(Corvane::TMobilePlatform::TOneSignal);
    } catch (const std::exception& error) {
        engine::Log::Error(
            std::string("Velmoor: no push app id in the SDK configuration, push id not bound: ") +
            error.what());
        return;
    }
    engine::Log::Info("OneSingalPlayerId: " + playerId);
    HttpManager::Instance().InitSimpleBind("OneSignal", pushAppId, playerId);
}

void Velmoor::SendAppFlyerPlayerId() {
    // The binding is skipped while there is no account id. Here the package name identifies the
    // app, where the push binding uses the app id from the SDK configuration.
    if (GameData::accountId.empty()) {
        return;
    }
    HttpManager::Instance().InitSimpleBind("Appsflyer", GameConstData::AppPackage,
                                           Corvane::TLAppsFlyer::GetAppFlyerID());
}
