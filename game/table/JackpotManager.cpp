/*
 * Runs jackpot time as a countdown in whole seconds. A trigger starts it, lengthens it or opens
 * the guide; the tick lowers curTime and undoes the start once the count has run out. Both methods
 * share curTime and GameData::JackpotTigger, the flag that tells the drop code to charge no ball.
 * The managers are checked for null before use, so the countdown itself does not depend on the
 * display.
 */
#include "game/table/JackpotManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/EffectManager.h"
#include "game/table/ModelNumberBase.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/GuideJackpot.h"
#include "game/ui/PopManager.h"

#include <string>

namespace {

/// What the ball display shows while jackpot time runs.
constexpr int kJackpotBallDisplay = 9999;

} // namespace

JackpotManager& JackpotManager::Instance() {
    static JackpotManager instance;
    return instance;
}

void JackpotManager::TiggerJackpotTimeLight() {
    PopManager* popManager = Velmoor::popManager.Get();
    ModelNumberManager* numbers = Velmoor::modelNumberManager.Get();
    if (GameData::JackpotTigger) {
        // Time is added, not reset: with 7 seconds left, curTime becomes JackpotTime + 7. The
        // count-down text follows at the next tick.
        curTime += GameConstData::JackpotTime;
    } else if (engine::Engine::Current().Settings().GetInt(GuideJackpot::kFirstKey) != 0) {
        if (popManager != nullptr) {
            popManager->GameUIDownTime(popManager->jackpotTimeDown, popManager->jackpotTimeDownText, true,
                                       static_cast<float>(GameConstData::JackpotTime));
        }
        GameData::JackpotTigger = true;
        GameData::JackpotStart = true;
        curTime = GameConstData::JackpotTime;
        if (numbers != nullptr) {
            numbers->PlayNumberSphereStateAnim();
        }
    } else if (popManager != nullptr && popManager->guideJackpot) {
        // JackpotTigger stays false here, so drops go on costing balls while the guide is open.
        popManager->guideJackpot->Show(true, false);
    } else {
        engine::Log::Warning("JackpotManager: no jackpot guide to show, jackpot time does not start");
    }
    if (numbers != nullptr && numbers->numberSphere) {
        numbers->numberSphere->SetCurrentNumber(kJackpotBallDisplay);
    }
}

void JackpotManager::CheckJackpotEndState() {
    curTime -= 1;
    PopManager* popManager = Velmoor::popManager.Get();
    // Jackpot time ends below 0, not at 0: from 2, the ticks give 1, then 0 with jackpot time
    // still on, and the third one ends it. curTime is then put back to 0 so that the text does not
    // show -1.
    if (curTime < 0) {
        curTime = 0;
        if (popManager != nullptr) {
            popManager->GameUIDownTime(popManager->jackpotTimeDown, popManager->jackpotTimeDownText, false,
                                       0.0f);
        }
        GameData::JackpotTigger = false;
        if (EffectManager* effects = Velmoor::effectManager.Get()) {
            effects->StopSlotsJackpotEffect();
        }
        if (ModelNumberManager* numbers = Velmoor::modelNumberManager.Get()) {
            // Setting the count to itself puts the real count back on the display jackpot time held at 9999.
            numbers->NormalBallCount(numbers->NormalBallCount());
            numbers->StopNumberSphereStateAnim();
        }
    }
    if (popManager != nullptr && popManager->jackpotTimeDownText) {
        popManager->jackpotTimeDownText->SetText(std::to_string(curTime));
    }
}
