#include "game/table/RewardManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "game/state/Emun.h"
#include "game/state/GameData.h"
#include "game/table/AudioManager.h"
#include "game/table/EffectManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/JackpotManager.h"
#include "game/table/PlayLog.h"
#include "game/table/Velmoor.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/PopManager.h"

#include <cstddef>
#include <string>

namespace {

/// The symbol that starts jackpot time.
constexpr int kJackpotCode = 8;
/// How long one win vibrates the phone, in milliseconds.
constexpr int kWinVibrationMilliseconds = 400;

/// Credits a balance through the popup manager, which animates its button.
void Credit(Emun::AwardType type, int amount) {
    if (PopManager* popManager = Velmoor::popManager.Get()) {
        popManager->CheckSlotsAwardState(type, amount);
        PlayLog::Instance().RecordPrize({PlayLog::PrizeSource::Slots, type, -1, amount});
    }
}

/// The dollar prize (cents) of slot symbol 1 or 2 from the configuration; 0 (logged) when the
/// configuration gave fewer prizes.
int SlotDollarPrize(size_t index) {
    if (index >= GameData::slotsDollarAward.size()) {
        engine::Log::Warning("RewardManager: no dollar prize " + std::to_string(index) +
                             " in the slot prizes, the win pays nothing");
        return 0;
    }
    return GameData::slotsDollarAward[index];
}

void Spray(int key, int count) {
    Velmoor::eventManager.Invoke(key, {count});
}

/// Pays the winning code as the prize table of the slot symbols says; codes without a prize pay nothing.
void PayCode(int code) {
    switch (code) {
    case 1:
        Credit(Emun::AwardType::DOLLAR, SlotDollarPrize(0));
        break;
    case 2:
        Credit(Emun::AwardType::DOLLAR, SlotDollarPrize(1));
        break;
    case 3:
        Credit(Emun::AwardType::INTEGRAL, 500);
        break;
    case 4:
        Credit(Emun::AwardType::INTEGRAL, 800);
        break;
    case 5:
        Credit(Emun::AwardType::GC, 400);
        break;
    case 6:
        Credit(Emun::AwardType::GC, 500);
        break;
    case 7:
        Spray(EventKey::AutoSprayBigBall, 1);
        // The big ball this spray makes on the next frame takes the entry and becomes a zodiac ball.
        GameData::audoZodiacBallList.push_back(1);
        break;
    case kJackpotCode:
        JackpotManager::Instance().TiggerJackpotTimeLight();
        break;
    case 9:
        Spray(EventKey::AutoSpraySmallBall, 3);
        break;
    case 10:
        Spray(EventKey::AutoSpraySmallBall, 6);
        break;
    case 11:
        Spray(EventKey::AutoSprayBigBall, 2);
        break;
    case 12:
        Spray(EventKey::AutoSprayBigBall, 3);
        break;
    default:
        break;
    }
}

} // namespace

RewardManager& RewardManager::Instance() {
    static RewardManager instance;
    return instance;
}

void RewardManager::AwardData(const std::vector<int>& hand) {
    if (hand.size() < 3) {
        return;
    }
    if (hand[0] == hand[1] && hand[1] == hand[2]) {
        if (AudioManager::Instance != nullptr) {
            AudioManager::Instance->Play("slotWin", false);
        }
        if (GameData::shakeState) {
            engine::Engine::Current().Service<engine::DeviceServices>().Get().Vibrate(
                kWinVibrationMilliseconds);
        }
        if (EffectManager* effects = Velmoor::effectManager.Get()) {
            if (hand[0] == kJackpotCode) {
                effects->PlaySlotsJackpotEffect();
            } else {
                effects->PlayAwardEffect();
            }
        }
        PayCode(hand[0]);
        GameData::SlotsAgain = false;
        return;
    }
    // A loss: offer another spin, but never on two losses in a row and never during party time.
    PopManager* popManager = Velmoor::popManager.Get();
    if (!GameData::SlotsAgain && !GameData::PartyTimeTigger) {
        GameData::SlotsAgain = true;
        if (popManager != nullptr && popManager->pop_slotsAgain) {
            popManager->pop_slotsAgain->PlayInAnim();
        }
    } else {
        GameData::SlotsAgain = false;
    }
}
