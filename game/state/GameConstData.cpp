/*
 * Holds the storage and built-in values of the game's process-wide constants, and fills in those
 * that depend on the deployment. The identifiers and addresses start empty and get their values
 * from ApplySettings, which reads each key through ReadSetting. The configuration load later
 * overwrites the wheel dollar prizes and may replace GameData::PlatformSwitchUrl, so ApplySettings
 * has to come before it.
 */
#include "game/state/GameConstData.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "game/state/GameData.h"

#include <string_view>

// The size is fixed at 12 by the type: an extra name does not compile, while a missing one leaves
// an empty string at the end.
std::array<std::string, 12> GameConstData::audioResource = {
    "background", "click",   "cross",   "drop",     "dropIn",         "partyTimeBg",
    "slot",       "slotWin", "wheelJp", "wheelWin", "partyTimeStart", "slotStop"};
std::string GameConstData::AppId;
std::string GameConstData::GameName = "Velmoor";
std::string GameConstData::AppPackage;
const std::string GameConstData::AppMarketPkg = "com.android.vending";

int GameConstData::SmallBallPoolCount = 50;
int GameConstData::BigBallPoolCount = 5;
int GameConstData::TriggerSlotsCount = 1;
float GameConstData::AutoSpraySmallBallTime = 0.5f;
float GameConstData::AutoSprayBigBallTime = 0.5f;
float GameConstData::BoostTime = 31.0f;
float GameConstData::LightTime = 11.0f;
int GameConstData::JackpotTime = 16;
float GameConstData::SphereTime = 11.0f;
int GameConstData::SuperBounsBaseValue = 1000;
int GameConstData::SuperBounsBasePower = 2;
int GameConstData::PartTimeLightBtnShow = 6;
int GameConstData::InitBall = 40;
int GameConstData::AddBall = 40;
std::string GameConstData::ZodiacAllCollect = "1000000";
int GameConstData::RecoverBallTime = 300;
// At 300 seconds per ball, regaining all 40 from zero takes 12000 seconds, or 3 hours 20 minutes.
int GameConstData::RecoverBallCount = 40;
int GameConstData::SurplusAddBallCount = 30;
int GameConstData::SurplusBallShowHand = 15;
int GameConstData::BuyConsumeLottery = 5000;
int GameConstData::BuyConsumeDollar = 100;
int GameConstData::BuyConsumeGC = 5000;
int GameConstData::ShowScoreDropBall = 130;
// The order matters: ConfigData builds its material list by walking these names, and each name is
// also part of a resource path, as in "material/ball_aries".
std::vector<std::string> GameConstData::ZodiacNameList = {"aries",       "taurus",    "gemini",   "cancer",
                                                          "leo",         "virgo",     "libra",    "scorpio",
                                                          "sagittarius", "capricorn", "aquarius", "pisces"};
std::vector<int> GameConstData::wheelDollarConstDictionary = {10, 20, 30, 40, 50, 100};
// Five entries, against six in the lists on either side, so index 5 is out of range here.
std::vector<int> GameConstData::wheelLotteryConstDictionary = {50, 100, 150, 200, 500};
std::vector<int> GameConstData::wheelPaypalConstDictionary = {50, 100, 150, 200, 500, 999};
std::string GameConstData::ResourceUrl;
std::string GameConstData::ExchangelUrl;
std::string GameConstData::MarketActivity;

namespace {

// The servers and pages are deployment choices, but the path each address ends in is what the peers
// expect; a value that ends otherwise is kept (it may be a deliberate proxy) and flagged.
std::string ReadSetting(const engine::DeploymentSettings& settings, std::string_view key,
                        std::string_view requiredEnding = {}) {
    std::optional<std::string> value = settings.Find(key);
    if (!value || value->empty()) {
        engine::Log::Warning("deployment setting \"" + std::string(key) + "\" is missing; it reads as \"\"");
        return {};
    }
    // Keys passed without a required ending, such as the identifiers, skip this check. The ending
    // matters because names are appended directly: a resourceUrl ending in "config" without the
    // slash would lead to "configslot.txt".
    if (!requiredEnding.empty() && !value->ends_with(requiredEnding)) {
        engine::Log::Warning("deployment setting \"" + std::string(key) + "\" does not end in \"" +
                             std::string(requiredEnding) + "\": " + *value);
    }
    return *value;
}

} // namespace

void GameConstData::ApplySettings(const engine::DeploymentSettings& settings) {
    AppId = ReadSetting(settings, "appId");
    AppPackage = ReadSetting(settings, "appPackage");
    ResourceUrl = ReadSetting(settings, "resourceUrl", "config/");
    ExchangelUrl = ReadSetting(settings, "exchangeUrl", "cash.html?");
    MarketActivity = ReadSetting(settings, "marketActivityUrl", "Prod/marketingActivity/");
    // Sets the default that ConfigData keeps when the table's "platformUrl" is unusable. Running
    // this after the configuration load would overwrite an address taken from the table.
    GameData::PlatformSwitchUrl = ReadSetting(settings, "platformSwitchUrl", "index.html?a=");
}
