#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {
class DeploymentSettings;
}

/// The game's constants and tunables, process-wide and never instantiated. Read-only once the program has
/// started, except wheelDollarConstDictionary, which the configuration load overwrites in place.
class GameConstData {
public:
    GameConstData() = delete;

    /// Takes the deployment values (AppId, AppPackage, ResourceUrl, ExchangelUrl, MarketActivity and the
    /// default of GameData::PlatformSwitchUrl) from `settings`. Called once at program start, before the
    /// configuration loaders and the game server client run; a missing key is logged and reads as "".
    static void ApplySettings(const engine::DeploymentSettings& settings);

    /// Names of the game's sound clips, loaded by the table controller at start.
    static std::array<std::string, 12> audioResource;
    /// The application's identifier at the game server (setting "appId").
    static std::string AppId;
    /// The game's name, also the name of the game scene.
    static std::string GameName;
    /// The application's package id (setting "appPackage").
    static std::string AppPackage;
    /// Package of the store application that opens the rating page.
    static const std::string AppMarketPkg;

    static int SmallBallPoolCount;
    static int BigBallPoolCount;
    /// Slot spins granted by one slot trigger (event 1002).
    static int TriggerSlotsCount;
    /// Seconds between two sprayed small balls.
    static float AutoSpraySmallBallTime;
    /// Seconds between two sprayed big balls.
    static float AutoSprayBigBallTime;
    /// Seconds of boost mode.
    static float BoostTime;
    /// Seconds of the light count-down after the light button is used.
    static float LightTime;
    /// Seconds of jackpot time per trigger; a trigger during a running jackpot adds as much again.
    static int JackpotTime;
    /// Seconds of the count-down after free balls are received.
    static float SphereTime;
    /// Start value of the super bonus counter, and its value after a payout.
    static int SuperBounsBaseValue;
    /// Added to the super bonus counter per small ball reaching the scoring area.
    static int SuperBounsBasePower;
    /// Lit party-time lamps from which the light button is shown.
    static int PartTimeLightBtnShow;
    /// Ball count below which offline time earns balls.
    static int InitBall;
    /// Balls granted by one use of the free-balls popup.
    static int AddBall;
    /// Prize text of the prize for completing all twelve signs.
    static std::string ZodiacAllCollect;
    /// Seconds per ball regained over time.
    static int RecoverBallTime;
    /// Ball count up to which balls are regained over time; also the most that offline time can earn.
    static int RecoverBallCount;
    /// Uses of the free-balls popup granted each day.
    static int SurplusAddBallCount;
    /// Ball count at which the pointing hand towards the free-balls button is shown.
    static int SurplusBallShowHand;
    /// Prices of buying a reward instead of watching an advert: lottery, dollars (cents), GC.
    static int BuyConsumeLottery;
    static int BuyConsumeDollar;
    static int BuyConsumeGC;
    /// Dropped-ball count at which the rating popup is shown.
    static int ShowScoreDropBall;
    /// Sign names; the index is the sign number (0..11).
    static std::vector<std::string> ZodiacNameList;
    /// Wheel dollar prizes (cents) by lamp level; overwritten by configuration "wheelReward" rows 0..5.
    static std::vector<int> wheelDollarConstDictionary;
    /// Wheel lottery prizes by lamp level.
    static std::vector<int> wheelLotteryConstDictionary;
    /// Wheel GC prizes by lamp level; entry 5 is the party-time prize.
    static std::vector<int> wheelPaypalConstDictionary;
    /// Base address of the remote configuration tables, ending in "config/" (setting "resourceUrl").
    static std::string ResourceUrl;
    /// Default address of the redemption page, ending in "cash.html?" (setting "exchangeUrl").
    static std::string ExchangelUrl;
    /// Base address of the game server, ending in "Prod/marketingActivity/" (setting "marketActivityUrl").
    static std::string MarketActivity;
};
