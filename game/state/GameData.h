#pragma once

#include "engine/base/Handle.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SmallBall;
class BigBall;

/// The game's whole run-time state, process-wide and never instantiated; main thread only. Dollar amounts
/// are cents, times seconds, UTC time stamps whole seconds since 1970, per-sign lists hold 12 entries in
/// the order of GameConstData::ZodiacNameList. The stored keys are the business of the save step.
class GameData {
public:
    GameData() = delete;

    // Balances.
    /// Dollar balance in cents.
    static int DollarAmount;
    static int GCAmount;
    static int LotteryAmount;

    // Ball and display counters.
    /// The player's ball count (0..9999); written through the number display's setter only.
    static int SurlusNormalBall;
    /// Super bonus counter; written through the number display's setter only.
    static int SuperBouns;
    /// Seconds of party time left (0..99); written through the number display's setter only.
    static int SurlusPartyTime;
    /// Balls dropped by the player since installation, drops during jackpot time not counted.
    static int dropNormalBallCount;
    /// Uses of the free-balls popup left today; never below 0.
    static int surplusAddBallCount;
    /// Balls earned while the game was closed.
    static int offlineAddBall;
    /// How long the game was closed, as hh:mm:ss (each part at least two digits).
    static std::string offlineTime;

    // Mode flags: ...Tigger = the mode runs; ...Start = a one-shot request for the per-frame loop.
    /// The opening camera move has finished; drops are accepted only afterwards.
    static bool FormalStart;
    /// 1 once the game scene has been entered.
    static int firstIntoGame;
    /// Lit party-time lamps, 0..9 (9 while party time runs).
    static int PartyTimeLightCount;
    static bool PartyTimeTigger;
    static bool PartyTimerStart;
    /// The running party time was granted again by its popup; suppresses that popup when it ends.
    static bool PartytimeAgain;
    static bool JackpotTigger;
    static bool JackpotStart;
    static bool BoostTigger;
    static bool BoostStart;
    /// The last spin lost and the slots-again offer was shown; cleared by the next spin's result.
    static bool SlotsAgain;
    /// Vibration on prizes is enabled.
    static bool shakeState;

    // Slot and reward counters.
    /// Slot spins finished today: the used-ball count of the reward control.
    static int totalSlotsCount;
    /// Slot spins started since installation; selects the scripted first results.
    static int slotTotalCount;
    /// Consecutive slot wins that paid no dollars; kept by the reward control, not stored.
    static int noDollarAwardCount;
    /// Dollar prizes (cents) of slot symbols 1 and 2, from configuration "slotReward".
    static std::vector<int> slotsDollarAward;

    // Balls on the table; the handles read null once a ball's object is destroyed.
    static std::vector<engine::Handle<SmallBall>> smallBallList;
    static std::vector<engine::Handle<BigBall>> bigBallList;
    /// The small balls' positions in stored form.
    static std::string smallBallString;
    /// The big balls' positions and kinds in stored form.
    static std::string bigBallString;

    // Zodiac collection.
    /// Points collected per sign, never above the sign's star count.
    static std::vector<int> zodiacCollectList;
    /// Sum of zodiacCollectList; selects the zodiac weight group.
    static int zodiacBallCount;
    /// Sign name to collected points.
    static std::map<std::string, int> zodiacCollectDictionary;
    /// Prize state per sign; 3 = claimed.
    static std::vector<int> zodiacCollectAwardList;
    /// Sign name to prize state; 1 shows the sign's red dot.
    static std::map<std::string, int> zodiacCollectAwardDictionary;
    /// 1 where a sign gained a point since the collection panel last closed.
    static std::vector<int> redTipsList;
    /// One entry per pending zodiac ball; the next sprayed big ball consumes the first.
    static std::vector<int> audoZodiacBallList;

    // Wheel.
    /// Colour per wheel box: 0 yellow (lottery), 1 green (dollar), 2 blue (GC).
    static std::vector<int> wheelColorList;
    /// Lamp levels of the lottery, dollar and GC prize ladders.
    static int wheelLotterCurrentLightUPCount;
    static int wheelDollarCurrentLightUPCount;
    static int wheelPaypalCurrentLightUPCount;
    /// One entry per wheel ball owed or under way.
    static std::vector<int> WhellHaveBigBall;
    /// Wheel balls still to be launched.
    static std::vector<int> WhellCreateBigBall;

    // Game server, activity and notices.
    static std::string deviceId;
    static std::string accountId;
    static std::string lotteryActivityId;
    /// Drops needed for one lottery draw of the activity.
    static int targetValue;
    /// Draws the activity allows.
    static int targetRepeatTimes;
    /// Draws already taken.
    static int lotteries;
    /// targetValue * (lotteries + 1): the drop count at which the next draw is due.
    static float totalMarqueeCount;
    /// Drops counted towards the activity.
    static float curMarqueeCount;
    /// Seconds until the activity ends, plus 10.
    static int64_t endTimeDis;
    static std::string MarketActivityUrl;
    static std::vector<std::string> marquees;
    /// Per notice: its first placeholder's name and value, and the notice text.
    static std::vector<std::string> placeholdersName;
    static std::vector<std::string> placeholdersValue;
    static std::vector<std::string> placeholdersContent;

    // Redemption page selection.
    /// Installs that see the platform page: 0 none, 1 organic, 2 non-organic, 3 all, 4 user invite.
    static int platformSwitch;
    /// Address of the platform page; the default is the setting "platformSwitchUrl" (see
    /// GameConstData::ApplySettings), replaced by configuration "platformUrl".
    static std::string PlatformSwitchUrl;
    /// The redemption address chosen from ExchangelUrl and PlatformSwitchUrl.
    static std::string applicationJumpUrl;

    // Statistics milestones.
    static int wheelTotalwinTotalCount;
    static int partytimeStartTotalCount;

    // Other.
    /// Reward popups closed without their advert in this run.
    static int noThanksTime;
    /// UTC time stamp of the last save.
    static int curUTCTimeStamp;
    /// Local date of the last day change, yyyyMMdd.
    static int lastLoginDate;
};
