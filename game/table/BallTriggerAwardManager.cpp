/*
 * Turns game events into owed awards: small balls, big balls and slot spins. Init registers the
 * handlers, which add to a counter and, if no award of that kind is flagged, move one unit from
 * the counter into the flag. The two Check methods hand out the remaining units one at a time.
 * Counter plus flag is therefore what is still owed, and code that changes one must keep the other
 * in step.
 */
#include "game/table/BallTriggerAwardManager.h"

#include "engine/base/Log.h"
#include "game/slots/SymbolBoard.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/PartyTimeManager.h"
#include "game/table/Velmoor.h"

void BallTriggerAwardManager::Init() {
    Velmoor::eventManager.Register(EventKey::AutoSpraySmallBall,
                                   EventMgr(this, &BallTriggerAwardManager::AutoSpraySmallBall));
    Velmoor::eventManager.Register(EventKey::AutoSprayBigBall,
                                   EventMgr(this, &BallTriggerAwardManager::AutoSprayBigBall));
    Velmoor::eventManager.Register(EventKey::SlotsTrigger,
                                   EventMgr(this, &BallTriggerAwardManager::SlotsTrigger));
}

void BallTriggerAwardManager::AutoSpraySmallBall(const EventMgr::Param& param) {
    int count = EventMgr::FirstInt(param, EventKey::AutoSpraySmallBall);
    // Decided before the lamp: the ball whose lamp starts party time is not doubled yet.
    const bool partyTimeRunning = GameData::PartyTimeTigger;
    PartyTimeManager::Instance().TiggerPartyTimeLight();
    if (partyTimeRunning) {
        count *= 2;
    }
    // With a count of 3 during party time, 6 are added; if nothing was pending, one goes into the
    // flag and 5 stay in the counter.
    autoSpraySmallBall += count;
    if (autoSpraySmallBall > 0 && !triggerSmallBallAward) {
        --autoSpraySmallBall;
        triggerSmallBallAward = true;
    }
}

void BallTriggerAwardManager::AutoSprayBigBall(const EventMgr::Param& param) {
    const int count = EventMgr::FirstInt(param, EventKey::AutoSprayBigBall);
    PartyTimeManager::Instance().PartyTimeReduceLight();
    autoSprayBigBall += count;
    // While the flag is up, the new balls just wait in the counter.
    if (autoSprayBigBall > 0 && !triggerBigBallAward) {
        --autoSprayBigBall;
        triggerBigBallAward = true;
    }
}

void BallTriggerAwardManager::SlotsTrigger(const EventMgr::Param& /*param*/) {
    PartyTimeManager::Instance().PartyTimeReduceLight();
    SlotsTriggers();
}

void BallTriggerAwardManager::SlotsTriggers() {
    // The spins are credited before the board is looked up, so they are kept when there is no
    // board.
    slotsTime += GameConstData::TriggerSlotsCount;
    SymbolBoard* board = Velmoor::symbolBoard.Get();
    if (board == nullptr) {
        engine::Log::Warning("BallTriggerAwardManager: no symbol board; the slot spin stays owed");
        return;
    }
    // A board that is already running is not started again; the added spins simply raise
    // slotsTime.
    if (!board->slotsStart) {
        board->StartSlots();
    }
}

void BallTriggerAwardManager::CheckAutoSpraySmallBallState() {
    // The flag is not tested here, so call this only once the previous award has been taken.
    // Otherwise a unit leaves the counter for a flag that is already up, and one ball is lost.
    if (autoSpraySmallBall > 0) {
        --autoSpraySmallBall;
        triggerSmallBallAward = true;
    }
}

void BallTriggerAwardManager::CheckAutoSprayBigBallState() {
    // The same precondition applies to the big-ball flag; with nothing owed, the flag keeps its
    // value.
    if (autoSprayBigBall > 0) {
        --autoSprayBigBall;
        triggerBigBallAward = true;
    }
}
