/*
 * Places the reels and runs the slot spins one after another. StartSlots settles the hand, keeps
 * it in handList, starts the reels and takes one spin off slotsTime. The SlotsAllStop event then
 * calls StopSlots, which passes that hand on for its award and starts the next spin while any are
 * owed.
 */
#include "game/slots/SymbolBoard.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/slots/CellBase.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/state/SingleData.h"
#include "game/table/AudioManager.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/EffectManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/PlayLog.h"
#include "game/table/RewardManager.h"
#include "game/table/Velmoor.h"

#include <string>

namespace {

constexpr const char* kReelPrefab = "SlotsCell";
/// Where the reels stand: column i at x = kFirstReelX − i · kReelSpacing.
constexpr float kFirstReelX = 0.753f;
constexpr float kReelSpacing = 0.773f;
constexpr float kReelY = 5.92f;
constexpr float kReelZ = 2.022f;
/// Spin seconds of the first reel, and how much longer each next one turns.
constexpr float kFirstSpinSeconds = 2.0f;
constexpr float kSpinStagger = 0.2f;
constexpr int kLowestCode = 1;
constexpr int kHighestCode = 12;

/// True when `hand` has one code 1 … 12 per reel.
bool IsPlayable(const std::vector<int>& hand, int columns) {
    if (static_cast<int>(hand.size()) != columns) {
        return false;
    }
    for (int code : hand) {
        if (code < kLowestCode || code > kHighestCode) {
            return false;
        }
    }
    return true;
}

std::string Describe(const std::vector<int>& hand) {
    return "[" + GameSaveData::StoredList(hand) + "]";
}

} // namespace

void SymbolBoard::Start() {
    engine::Engine& engine = GetEngine();
    cellList.clear();
    for (int i = 0; i < columnCount; ++i) {
        engine::SceneObject* reel = engine.InstantiatePrefab(kReelPrefab);
        if (reel == nullptr) {
            engine::Log::Error(
                "SymbolBoard: the reel prefab \"SlotsCell\" cannot be made; the slots stay still");
            // An empty list makes the size check in StartSlots refuse the spin, rather than
            // letting it run with some reels missing.
            cellList.clear();
            break;
        }
        reel->GetTransform().SetPosition(
            {kFirstReelX - kReelSpacing * static_cast<float>(i), kReelY, kReelZ});
        reel->GetTransform().SetRotation(engine::Quaternion::Identity());
        auto* cell = reel->AddComponent<CellBase>();
        // Column 0 turns for 2.0 s, column 1 for 2.2 s and column 2 for 2.4 s, so the reel that
        // raises the closing event is the last to stop.
        cell->time = kFirstSpinSeconds + kSpinStagger * static_cast<float>(i);
        cell->columnIndex = i;
        cellList.emplace_back(cell);
    }
    Velmoor::eventManager.Register(EventKey::SlotsAllStop, EventMgr(this, &SymbolBoard::StopSlots));
}

void SymbolBoard::StartSlots() {
    if (static_cast<int>(cellList.size()) != columnCount) {
        // Without its three reels no spin could ever end; the spin stays owed instead of hanging the board.
        engine::Log::Error("SymbolBoard: no reels to spin; the spin stays owed");
        return;
    }
    Corvane::Share::StatisticSpeaker::Report("slot_start", "", "success");
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Play("slot", false);
    }
    std::vector<int> hand =
        SingleData::Instance().GetNormalHand(GameData::totalSlotsCount, GameData::noDollarAwardCount);
    hand = SingleData::Instance().CheckDollarRiskManagement(hand);
    const std::vector<std::vector<int>>& scripted = ConfigData::Instance().slotResult;
    // slotTotalCount counts started spins and is raised further down, so 0 picks the first
    // scripted hand; past the end of the list the drawn hand is kept. A playable script also
    // overrides the result of the risk check.
    if (GameData::slotTotalCount >= 0 && GameData::slotTotalCount < static_cast<int>(scripted.size())) {
        const std::vector<int>& script = scripted[static_cast<size_t>(GameData::slotTotalCount)];
        // A scripted hand the reels cannot show would pay something no reel shows: the draw stands.
        if (IsPlayable(script, columnCount)) {
            hand = script;
        } else {
            engine::Log::Error("SymbolBoard: scripted hand " + std::to_string(GameData::slotTotalCount) +
                               " " + Describe(script) + " is not three codes 1..12; the drawn hand is used");
        }
    }
    if (!IsPlayable(hand, columnCount)) {
        engine::Log::Error("SymbolBoard: the reward control's hand " + Describe(hand) +
                           " is not three codes 1..12; a losing hand is shown");
        hand = SingleData::Instance().NoAwardHand();
    }
    // Kept for StopSlots, which needs it after the reels have stopped; the reels get the same
    // codes, so the award matches what they show.
    handList = hand;
    PlayLog::Instance().RecordSpin(hand);

    for (size_t i = 0; i < cellList.size(); ++i) {
        if (CellBase* cell = cellList[i].Get()) {
            cell->PlayMove();
            // The reel uses the code only halfway through its spin, so setting it after PlayMove
            // is in time.
            cell->symbolCode = i < hand.size() ? hand[i] : 0;
        }
    }
    if (Velmoor::ballTriggerAwardManager) {
        // Taken off at the start, so StopSlots sees what is still owed: 3 owed goes to 2, 1 and 0
        // over three spins, and if nothing is added the third stop starts no other.
        --Velmoor::ballTriggerAwardManager->slotsTime;
    }
    slotsStart = true;
    if (Velmoor::effectManager && Velmoor::effectManager->effectSlotsStart) {
        Velmoor::effectManager->effectSlotsStart->Play();
    }
    GameData::slotTotalCount =
        GameSaveData::AddCapped(GameData::slotTotalCount, 1, GameSaveData::kMaxSlotCount, "slotTotalCount");
    GetEngine().Settings().SetInt("slotTotalCount", GameData::slotTotalCount);
}

void SymbolBoard::StopSlots(const std::vector<std::any>& /*param*/) {
    Corvane::Share::StatisticSpeaker::Report("slot_end", "", "success");
    // Counts finished spins, unlike slotTotalCount, which counts started ones; the next
    // GetNormalHand call gets the new value.
    GameData::totalSlotsCount =
        GameSaveData::AddCapped(GameData::totalSlotsCount, 1, GameSaveData::kMaxSlotCount, "totalSlotsCount");
    GameSaveData::Instance().RequestSlotStart();
    // Must come before StartSlots, which overwrites handList with the next hand.
    RewardManager::Instance().AwardData(handList);
    // Cleared before the next spin, since StartSlots sets it again; cleared afterwards it would
    // read false while the reels turn.
    slotsStart = false;
    if (Velmoor::ballTriggerAwardManager && Velmoor::ballTriggerAwardManager->slotsTime > 0) {
        StartSlots();
    }
}
