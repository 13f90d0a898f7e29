/*
 * Takes a snapshot of the table as one JSON object, built locally and moved into the caller's
 * document as the last step. Values come from static GameData fields and manager singletons, which
 * are read unconditionally, and from objects reached through Velmoor's handles, which are checked
 * for null first. When such an object is missing, its key is left out rather than filled with
 * zeros, so a reader has to test for "owed", "slots" and "cameraX".
 */
#include "app/GameFacts.h"

#include "engine/core/SceneObject.h"
#include "game/slots/SymbolBoard.h"
#include "game/state/GameData.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/BoostManager.h"
#include "game/table/JackpotManager.h"
#include "game/table/KestalInputController.h"
#include "game/table/PlayLog.h"
#include "game/table/Velmoor.h"

namespace app {

void AddGameFacts(nlohmann::json& out) {
    using Json = nlohmann::json;
    // The JSON library turns a braced list into an object when each element is a pair led by a
    // string, and into an array otherwise; "wheelLevels" is therefore an array read by position.
    Json game = {
        {"formalStart", GameData::FormalStart},
        {"balls", GameData::SurlusNormalBall},
        {"dollars", GameData::DollarAmount},
        {"gc", GameData::GCAmount},
        {"lottery", GameData::LotteryAmount},
        {"superBonus", GameData::SuperBouns},
        {"dropCount", GameData::dropNormalBallCount},
        {"freeBallUsesLeft", GameData::surplusAddBallCount},
        {"partyTime",
         {{"running", GameData::PartyTimeTigger},
          {"seconds", GameData::SurlusPartyTime},
          {"lamps", GameData::PartyTimeLightCount}}},
        {"jackpot", {{"running", GameData::JackpotTigger}, {"seconds", JackpotManager::Instance().curTime}}},
        {"boost", {{"running", GameData::BoostTigger}, {"seconds", BoostManager::Instance().curTime}}},
        {"smallBalls", GameData::smallBallList.size()},
        {"bigBalls", GameData::bigBallList.size()},
        {"wheelColors", GameData::wheelColorList},
        {"wheelLevels",
         {GameData::wheelLotterCurrentLightUPCount, GameData::wheelDollarCurrentLightUPCount,
          GameData::wheelPaypalCurrentLightUPCount}},
        {"wheelBallsOwed", GameData::WhellHaveBigBall.size()},
        {"zodiac", GameData::zodiacCollectList},
    };
    if (const BallTriggerAwardManager* awards = Velmoor::ballTriggerAwardManager.get()) {
        // A raised trigger flag counts as one more spray on top of the counter: 2 automatic sprays
        // with the flag set are reported as 3.
        game["owed"] = {{"smallSprays", awards->autoSpraySmallBall + (awards->triggerSmallBallAward ? 1 : 0)},
                        {"bigSprays", awards->autoSprayBigBall + (awards->triggerBigBallAward ? 1 : 0)},
                        {"spins", awards->slotsTime}};
    }
    if (const SymbolBoard* board = Velmoor::symbolBoard.Get()) {
        game["slots"] = {{"spinning", board->slotsStart}, {"hand", board->handList}};
    }
    if (const KestalInputController* input = Velmoor::kestalInputController.Get()) {
        if (input->mainCamera) {
            game["cameraX"] = input->mainCamera->GetTransform().Position().x;
        }
    }
    const PlayLog::Tally& tally = PlayLog::Instance().Counts();
    game["tally"] = {{"drops", tally.drops},
                     {"boxHits", tally.boxHits},
                     {"spins", tally.spins},
                     {"prizes", tally.prizes.size()},
                     {"modeStarts", tally.modeStarts}};
    out["game"] = std::move(game);
}

} // namespace app
