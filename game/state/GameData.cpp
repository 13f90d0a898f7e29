/*
 * Gives the shared run-time state its values for a fresh process. Stored progress is copied over
 * them later, by GameSaveData among others, so a value here is what remains when nothing usable
 * was stored.
 */
#include "game/state/GameData.h"

int GameData::DollarAmount = 0;
int GameData::GCAmount = 0;
int GameData::LotteryAmount = 0;

int GameData::SurlusNormalBall = 0;
int GameData::SuperBouns = 0;
int GameData::SurlusPartyTime = 0;
int GameData::dropNormalBallCount = 0;
// Same number as GameConstData::SurplusAddBallCount, which replaces it at a day change; keep the
// two equal.
int GameData::surplusAddBallCount = 30;
int GameData::offlineAddBall = 0;
std::string GameData::offlineTime;

bool GameData::FormalStart = false;
int GameData::firstIntoGame = 0;
int GameData::PartyTimeLightCount = 0;
bool GameData::PartyTimeTigger = false;
bool GameData::PartyTimerStart = false;
bool GameData::PartytimeAgain = false;
bool GameData::JackpotTigger = false;
bool GameData::JackpotStart = false;
bool GameData::BoostTigger = false;
bool GameData::BoostStart = false;
bool GameData::SlotsAgain = false;
bool GameData::shakeState = true;

int GameData::totalSlotsCount = 0;
int GameData::slotTotalCount = 0;
int GameData::noDollarAwardCount = 0;
std::vector<int> GameData::slotsDollarAward;

std::vector<engine::Handle<SmallBall>> GameData::smallBallList;
std::vector<engine::Handle<BigBall>> GameData::bigBallList;
std::string GameData::smallBallString;
std::string GameData::bigBallString;

// The twelve zeros matter: RestoreZodiacCollect() leaves this list alone when no valid one is
// stored, then fills the dictionary and the total from it.
std::vector<int> GameData::zodiacCollectList(12, 0);
int GameData::zodiacBallCount = 0;
std::map<std::string, int> GameData::zodiacCollectDictionary;
std::vector<int> GameData::zodiacCollectAwardList(12, 0);
std::map<std::string, int> GameData::zodiacCollectAwardDictionary;
std::vector<int> GameData::redTipsList(12, 0);
std::vector<int> GameData::audoZodiacBallList;

// Boxes 0, 2 and 4 are green, box 1 is blue, and boxes 3 and 5 are yellow.
std::vector<int> GameData::wheelColorList = {1, 2, 1, 0, 1, 0};
int GameData::wheelLotterCurrentLightUPCount = 0;
int GameData::wheelDollarCurrentLightUPCount = 0;
int GameData::wheelPaypalCurrentLightUPCount = 0;
std::vector<int> GameData::WhellHaveBigBall;
std::vector<int> GameData::WhellCreateBigBall;

std::string GameData::deviceId;
std::string GameData::accountId;
std::string GameData::lotteryActivityId = "001";
int GameData::targetValue = 0;
int GameData::targetRepeatTimes = 0;
int GameData::lotteries = 0;
float GameData::totalMarqueeCount = 0.0f;
float GameData::curMarqueeCount = 0.0f;
int64_t GameData::endTimeDis = 0;
std::string GameData::MarketActivityUrl;
std::vector<std::string> GameData::marquees;
// The three placeholder lists run in parallel: one index selects the name, the value and the text
// of the same notice.
std::vector<std::string> GameData::placeholdersName;
std::vector<std::string> GameData::placeholdersValue;
std::vector<std::string> GameData::placeholdersContent;

int GameData::platformSwitch = 0;
std::string GameData::PlatformSwitchUrl;
std::string GameData::applicationJumpUrl;

int GameData::wheelTotalwinTotalCount = 0;
int GameData::partytimeStartTotalCount = 0;

int GameData::noThanksTime = 0;
int GameData::curUTCTimeStamp = 0;
// Zero equals no real date, so CheckToday() finds a day change unless the stored date has been put
// here first.
int GameData::lastLoginDate = 0;
