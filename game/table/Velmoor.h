#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/table/BoxTable.h"

#include <memory>
#include <string_view>

namespace engine {
class SceneObject;
}

class ActivityManager;
class BallManager;
class BallTriggerAwardManager;
class EffectManager;
class EventManager;
class GameTest;
class KestalInputController;
class ModelNumberManager;
class NoticeManager;
class PopManager;
class SymbolBoard;
class TurnTable;

/// The table controller on the game scene's root object, and the hub through which every part of the
/// table reaches the others (the class-wide fields, filled at each scene start). On its first frame it
/// creates and finds the table's managers, starts the opening camera move and the 1 s save timer; every
/// frame it turns owed sprays into balls and starts the 1 s count-downs of the timed modes. Main thread
/// only.
class Velmoor : public engine::ComponentOf<Velmoor> {
public:
    /// Camera poses of the opening: the entry pose and the left view (the table), Euler degrees.
    static constexpr engine::Vector3 kEntryPosition{-4.02f, 3.91f, 12.78f};
    static constexpr engine::Vector3 kEntryEuler{7.88f, -188.7f, 0.0f};
    static constexpr engine::Vector3 kTablePosition{0.0f, 3.91f, 12.33f};
    static constexpr engine::Vector3 kTableEuler{7.88f, -180.0f, 0.0f};
    /// Seconds before the camera moves, and the length of the move.
    static constexpr double kOpeningDelay = 1.0;
    static constexpr float kOpeningMoveSeconds = 2.0f;
    /// Seconds between requests for notices while the server has none.
    static constexpr double kNoticeRetrySeconds = 5.0;
    /// Seconds between a timed mode's end (or start) and its music.
    static constexpr double kMusicDelay = 1.0;

    // Class-wide fields: the table's managers.
    static inline engine::Handle<ModelNumberManager> modelNumberManager;
    /// Owned here; replaced at each scene start.
    static std::unique_ptr<BallTriggerAwardManager> ballTriggerAwardManager;
    /// Owned here; replaced at each scene start.
    static std::unique_ptr<BallManager> ballManager;
    /// The process-wide game event dispatcher; exists before any scene object.
    static EventManager eventManager;
    static inline engine::Handle<SymbolBoard> symbolBoard;
    static inline engine::Handle<PopManager> popManager;
    static inline engine::Handle<EffectManager> effectManager;
    static inline engine::Handle<KestalInputController> kestalInputController;
    static inline engine::Handle<TurnTable> turnTable;
    static inline engine::Handle<ActivityManager> activityManager;
    /// The notice strip "notice".
    static inline engine::Handle<engine::SceneObject> notice;
    static inline engine::Handle<NoticeManager> noticeManager;
    /// Set by the notice reply when the server had none: ask again in 5 s.
    static inline bool sendNotice = false;
    static inline engine::Handle<GameTest> gameTest;
    /// The shelf boxes, read from the assets at each scene start (InitGameData).
    static inline BoxTable boxTable;

    // Instance fields.
    /// The platform button "btn_platformSwitch".
    engine::Handle<engine::SceneObject> btnPlatformSwitch;
    /// The boost side pieces and their collider, handed to the boost manager.
    engine::Handle<engine::SceneObject> boostLeft;
    engine::Handle<engine::SceneObject> boostRight;
    engine::Handle<engine::SceneObject> boostCollider;

    /// First-frame start-up: restores the day's counters, InitGameData, the opening, the camera's entry
    /// pose, "into_game_successed", the wheel data and the game-server requests.
    void Start() override;
    /// The five per-frame checks, in order: CheckBallAwardState, UpdatePartyTime, UpdateJackpotTime,
    /// UpdateBoost, CheckNoticeData.
    void Update() override;

    /// Creates and finds the table's managers and starts the save timer (its first call runs after the
    /// first frame's start pass, so the ball and balance restores come before the first save).
    void InitGameData();
    /// Sets the ball count and super bonus: the stored ones after the first start, the configuration's
    /// starting balls and GameConstData::SuperBounsBaseValue at the first start.
    void RestoreCounters();
    /// The opening: waits 1 s, glides the camera into the left view over 2 s (drops are accepted once it
    /// arrives) and shows the balls and super bonus, the idle lights, boost pieces and music.
    engine::Routine StratScene();

    /// Releases a due sprayed small ball and then a due big ball, each starting its spray chain and light.
    void CheckBallAwardState();
    /// Starts party time's music and count-down when it was asked for.
    void UpdatePartyTime();
    /// Starts the jackpot count-down when it was asked for.
    void UpdateJackpotTime();
    /// Starts the boost count-down when it was asked for.
    void UpdateBoost();
    /// Starts SendNotice when the notice reply asked for it.
    void CheckNoticeData();
    /// Shows "btn_platformSwitch" when PlatformButtonShown says so for the current install, hides it else.
    void CheckBtnPlatfromSwitch();

    /// Whether the platform button shows for switch value `platformSwitch` (0 none, 1 organic, 2
    /// non-organic, 3 all, 4 user invite; anything else: never) and the install's attribution.
    static bool PlatformButtonShown(int platformSwitch, bool isOrganic, std::string_view mediaSource);

    /// Save timer tick (every 1 s): saves progress and balls, and counts the activity down, asking for the
    /// next activity when it ends.
    void SaveData();
    /// One boost tick: stops the timer once the boost time is used up, then counts it down.
    void BoostCountDown();
    /// One jackpot tick, likewise.
    void JackpotCountDown();
    /// One party-time tick, likewise; on stopping it brings the background music back after 1 s.
    void PartTimeCountDown();

    /// Waits 5 s, then asks the game server for notices.
    engine::Routine SendNotice();
    /// Waits 1 s, then loops "partyTimeBg".
    engine::Routine PartyTimeStartMusic();
    /// Waits 1 s, then loops "background".
    engine::Routine StratBgMusic();
    /// Waits one small-ball spray interval, then raises the next owed small ball's flag.
    engine::Routine CreateSpraySmallBall();
    /// Waits one big-ball spray interval, then raises the next owed big ball's flag.
    engine::Routine CreateSprayBigBall();

    /// Binds the stored push player id ("OneSingalPlayerId") to the account, when both are known.
    static void SendOneSignalPlayerId();
    /// Binds the attribution id to the account, when the account is known.
    static void SendAppFlyerPlayerId();
};
