#include "game/table/PartyTimeManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/AudioManager.h"
#include "game/table/EffectManager.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/NumTwinkle.h"
#include "game/table/Velmoor.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/GuidePartyTime.h"
#include "game/ui/PopManager.h"
#include "game/ui/RippleEffect.h"

#include <algorithm>

namespace {

/// Lamps on the table; the last one lit starts party time.
constexpr int kLampCount = 9;
/// Seconds of one party time.
constexpr int kPartyTimeSeconds = 30;
/// Lamp index that puts every lamp back to normal and stops the party blink.
constexpr int kLampsNormal = -1;
/// Seconds between the droplets of the ripple over the table while party time runs.
constexpr float kRippleDropInterval = 0.45f;

/// Shows the lamp count on the lamps and the light button, which also stores it.
void ShowLampCount() {
    if (PopManager* popManager = Velmoor::popManager.Get()) {
        popManager->LightBtnState();
    }
    if (EffectManager* effects = Velmoor::effectManager.Get()) {
        effects->PartTimeLightState(GameData::PartyTimeLightCount);
    }
}

/// The idle light chase (true) or the party-time seconds (false).
void ShowTwinkle(bool show) {
    ModelNumberManager* numbers = Velmoor::modelNumberManager.Get();
    if (numbers != nullptr && numbers->numTwinkle) {
        numbers->numTwinkle->Show(show);
    }
}

} // namespace

PartyTimeManager& PartyTimeManager::Instance() {
    static PartyTimeManager instance;
    return instance;
}

void PartyTimeManager::TiggerPartyTimeLight() {
    if (GameData::PartyTimeTigger) {
        return;
    }
    // Lamps that arrive while the first-time guide is still open keep the count at the ninth lamp: the
    // count is stored, and a value past the lamps would be thrown away at the next start.
    GameData::PartyTimeLightCount = std::min(GameData::PartyTimeLightCount + 1, kLampCount);
    ShowLampCount();
    if (GameData::PartyTimeLightCount < kLampCount) {
        return;
    }
    if (engine::Engine::Current().Settings().GetInt(GuidePartyTime::kFirstKey) != 0) {
        TiggerPartyTime();
        return;
    }
    PopManager* popManager = Velmoor::popManager.Get();
    if (popManager != nullptr && popManager->guidePartyTime) {
        popManager->guidePartyTime->Show(true, false);
    } else {
        engine::Log::Warning("PartyTimeManager: no party-time guide to show, party time does not start");
    }
}

void PartyTimeManager::PartyTimeReduceLight() {
    if (GameData::PartyTimeTigger) {
        return;
    }
    GameData::PartyTimeLightCount = std::max(GameData::PartyTimeLightCount - 1, 0);
    ShowLampCount();
}

void PartyTimeManager::TiggerPartyTime() {
    // Granted again while it runs, party time starts its 30 s afresh on the running timer; a second timer
    // would count it down twice as fast.
    const bool running = GameData::PartyTimeTigger;
    GameData::PartyTimeLightCount = kLampCount;
    GameData::PartyTimeTigger = true;
    engine::Log::Info("触发PartTime时间");
    EffectManager* effects = Velmoor::effectManager.Get();
    if (effects != nullptr) {
        effects->TiggerPartTimeLightState();
    }
    if (ModelNumberManager* numbers = Velmoor::modelNumberManager.Get()) {
        numbers->NnumberPartTime(kPartyTimeSeconds);
    } else {
        engine::Log::Warning("PartyTimeManager: no number displays, party time has no seconds to run");
    }
    ShowTwinkle(false);
    if (!running) {
        GameData::PartyTimerStart = true;
    }
    GameSaveData::Instance().RequestPartyTime();
    if (effects != nullptr) {
        effects->PlaySlotsPartyTimeEffect();
    }
    if (RippleEffect* ripple = RippleEffect::OnCamera(engine::Engine::Current())) {
        ripple->Play(kRippleDropInterval);
    }
    if (PopManager* popManager = Velmoor::popManager.Get()) {
        popManager->HideLight();
    }
}

void PartyTimeManager::CheckPartyTimeEndState() {
    ModelNumberManager* numbers = Velmoor::modelNumberManager.Get();
    if (numbers == nullptr) {
        return;
    }
    numbers->NnumberPartTime(numbers->NnumberPartTime() - 1);
    if (numbers->NnumberPartTime() != 0 || !GameData::PartyTimeTigger) {
        return;
    }
    GameData::PartyTimeTigger = false;
    EffectManager* effects = Velmoor::effectManager.Get();
    if (effects != nullptr) {
        effects->StopSlotsPartyTimeEffect();
    }
    if (RippleEffect* ripple = RippleEffect::OnCamera(engine::Engine::Current())) {
        ripple->Stop();
    }
    PopManager* popManager = Velmoor::popManager.Get();
    if (!GameData::PartytimeAgain && popManager != nullptr && popManager->pop_partyTime) {
        popManager->pop_partyTime->PlayInAnim();
    }
    GameData::PartytimeAgain = false;
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Stop("partyTimeBg");
    }
    GameData::PartyTimeLightCount = 0;
    ShowTwinkle(true);
    if (effects != nullptr) {
        effects->PartTimeLightState(kLampsNormal);
    }
    if (popManager != nullptr) {
        popManager->LightBtnState();
    }
}
