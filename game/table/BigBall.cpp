/*
 * Handles what a big ball does on each tagged volume it touches, and the wheel game that follows
 * from it. A plain ball in the scoring area queues a launch in GameData::WhellCreateBigBall, and
 * routines on that ball work the queue off one launch at a time; a ball showing a zodiac sign adds
 * to its sign's collection instead. On the wheel, touching a box stores curIndex, and the catcher
 * then pays by that box's colour, so the box must come first. GameData::WhellHaveBigBall holds one
 * entry per wheel ball still to land, and the camera goes back when it runs empty.
 */
#include "game/table/BigBall.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceServices.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/state/ConfigData.h"
#include "game/state/Emun.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/state/ZodiacData.h"
#include "game/table/AudioManager.h"
#include "game/table/BallManager.h"
#include "game/table/EffectManager.h"
#include "game/table/KestalInputController.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/PlayLog.h"
#include "game/table/SceneObjectPool.h"
#include "game/table/TurnTable.h"
#include "game/table/Velmoor.h"
#include "game/table/WheelMaterial.h"
#include "game/ui/PopManager.h"
#include "game/ui/ZodiacTipSpine.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kScoringAreaTag = "effectiveArea";
constexpr std::string_view kCatcherTag = "bigBallIntoAward";
constexpr std::string_view kWheelBoxTagPrefix = "collider_award";
constexpr int kWheelBoxes = 6;
constexpr int kSignCount = 12;
/// The wheel ball's push towards the wheel: a whole number of newtons in [-1500, -701].
constexpr int kWheelPushMin = -1500;
constexpr int kWheelPushEnd = -700;
/// One vibration of the device when a wheel prize lands.
constexpr int kVibrateMilliseconds = 400;
/// The top lamp of a ladder, lit by every party-time wheel prize.
constexpr int kPartyTimeLamp = 5;
// Index into a ladder's amounts, kept apart from kPartyTimeLamp, which names a lamp; the two
// merely share the value 5.
constexpr int kPartyTimeLadderIndex = 5;

/// The number 0..5 of a wheel box tag, or -1 for any other tag.
int WheelBoxNumber(std::string_view tag) {
    // The length test leaves exactly one character after the prefix, so tag.back() is the whole
    // number: "collider_award3" gives 3, while "collider_award12" and the bare prefix give -1.
    if (tag.size() != kWheelBoxTagPrefix.size() + 1 || !tag.starts_with(kWheelBoxTagPrefix)) {
        return -1;
    }
    const int number = tag.back() - '0';
    return number >= 0 && number < kWheelBoxes ? number : -1;
}

/// The amount at lamp level `level` of a prize ladder and the level to light for it; a level outside the
/// ladder (a damaged stored level) is logged and read as the nearest end.
std::pair<int, int> LadderPrize(const std::vector<int>& ladder, int level, std::string_view name) {
    if (ladder.empty()) {
        engine::Log::Error(std::string("wheel prize: the ") + std::string(name) +
                           " ladder is empty; nothing paid");
        return {0, -1};
    }
    if (level < 0 || level >= static_cast<int>(ladder.size())) {
        engine::Log::Warning(std::string("wheel prize: ") + std::string(name) + " lamp level " +
                             std::to_string(level) + " is outside the ladder; the nearest end is used");
        level = std::clamp(level, 0, static_cast<int>(ladder.size()) - 1);
    }
    const int amount = ladder[level];
    // Equal amounts share the lamp of their first entry: in a ladder of 10, 10, 20, level 1 pays
    // 10 and lights lamp 0.
    const int first = static_cast<int>(std::find(ladder.begin(), ladder.end(), amount) - ladder.begin());
    return {amount, first};
}

/// The ladder's party-time amount (its entry 5); 0 with a log line when the ladder is shorter.
int PartyTimePrize(const std::vector<int>& ladder, std::string_view name) {
    if (static_cast<int>(ladder.size()) <= kPartyTimeLadderIndex) {
        engine::Log::Error(std::string("wheel prize: the ") + std::string(name) +
                           " ladder has no party-time entry; nothing paid");
        return 0;
    }
    return ladder[kPartyTimeLadderIndex];
}

} // namespace

// Tags are tested in a fixed order and one branch at most runs per contact. The ground branch
// returns early, so the effect and prize code below is for balls still in play.
void BigBall::CollisionState(engine::Collider& collider) {
    const engine::SceneObject& volume = collider.Object();
    if (volume.CompareTag(kGroundTag)) {
        // The ball leaves play: it stops being listed, saved and counted. Its object stays active so that a
        // wheel launch it runs carries on, but its body and picture go: hundreds of balls resting in the
        // pit would otherwise wake each other with every new arrival.
        std::erase_if(GameData::bigBallList,
                      [this](const engine::Handle<BigBall>& ball) { return !ball || ball.Get() == this; });
        for (engine::Collider* ownCollider : Object().GetComponents<engine::Collider>()) {
            ownCollider->SetEnabled(false);
        }
        if (auto* body = Object().GetComponent<engine::RigidBody>()) {
            body->SetEnabled(false);
        }
        for (engine::MeshRenderer* renderer : Object().GetComponents<engine::MeshRenderer>()) {
            renderer->SetEnabled(false);
        }
        return;
    }
    if (volume.CompareTag(kScoringAreaTag)) {
        // Counted now, so no longer one of the table's balls: a save taken while it falls on to the ground
        // would otherwise restore it above the scoring area, where it would count a second time.
        std::erase_if(GameData::bigBallList,
                      [this](const engine::Handle<BigBall>& ball) { return !ball || ball.Get() == this; });
        // The queue holds launches owed, including the one in progress. Only the ball that makes
        // its size 1 starts a launch; a ball arriving during the delay makes it 2 and leaves its
        // launch to the chain in CreateBigBallTime. Launching here every time would run two chains
        // over the same queue.
        if (ballType == -1) {
            GameData::WhellCreateBigBall.push_back(1);
            if (GameData::WhellCreateBigBall.size() == 1) {
                CreateWhellBigBall();
            }
            // Counted at the moment the launch is owed, not when the wheel ball appears, so the
            // camera stays at the wheel while queued launches are still to come.
            GameData::WhellHaveBigBall.push_back(1);
        } else {
            CollectZodiacPoint();
        }
        if (EffectManager* effects = Velmoor::effectManager.Get()) {
            effects->BallIntoParticlePlay();
        }
    } else if (volume.CompareTag(kCatcherTag)) {
        PayWheelPrize();
    } else if (const int box = WheelBoxNumber(volume.Tag()); box >= 0) {
        // Each box touched overwrites the one before, so the prize goes by the last box passed
        // before the catcher.
        curIndex = box;
    }
}

void BigBall::ReturnInstance() {
    if (Velmoor::ballManager && Velmoor::ballManager->bigBallObjectPool) {
        Velmoor::ballManager->bigBallObjectPool->ReturnInstance(&Object());
    }
}

void BigBall::ShowZodiacSign(int sign) {
    if (sign < 0 || sign >= kSignCount) {
        engine::Log::Error("BigBall: zodiac sign " + std::to_string(sign) +
                           " does not exist; the ball stays plain");
        return;
    }
    // Set before the material is looked up: a ball whose material or renderer is missing keeps its
    // look but still counts for its sign in the scoring area.
    ballType = sign;
    const auto& materials = ConfigData::Instance().zodiacMaterials;
    engine::MeshRenderer* renderer = Object().GetComponentInChildren<engine::MeshRenderer>(true);
    if (renderer == nullptr || sign >= static_cast<int>(materials.size()) || materials[sign] == nullptr) {
        engine::Log::Warning("BigBall: no material or renderer for zodiac sign " + std::to_string(sign) +
                             "; the ball keeps its look");
        return;
    }
    renderer->SetMaterial(materials[sign]);
}

void BigBall::CollectZodiacPoint() {
    const int sign = ballType;
    // Both lists are indexed by sign below and the first twelve entries are stored, so a short
    // list is refused before anything changes.
    if (sign < 0 || sign >= kSignCount || static_cast<int>(GameData::zodiacCollectList.size()) < kSignCount ||
        static_cast<int>(GameData::redTipsList.size()) < kSignCount) {
        engine::Log::Error("BigBall: zodiac sign " + std::to_string(sign) + " cannot be collected");
        return;
    }
    // The red tip is raised before the cap is applied, so a ball for a sign that is already full
    // raises it too.
    GameData::redTipsList[sign] = 1;
    if (PopManager* pop = Velmoor::popManager.Get()) {
        if (ZodiacTipSpine* spine = pop->skeleton_zodiac.Get()) {
            spine->LoopPlay();
        }
    }
    const std::string& name = GameConstData::ZodiacNameList[sign];
    const auto& points = ZodiacData::Instance().zodaicPointDictionary;
    const auto full = points.find(name);
    int& collected = GameData::zodiacCollectList[sign];
    if (full == points.end()) {
        // Without the table's full count the point cannot be capped; what is collected stays as it is.
        engine::Log::Warning("BigBall: no full point count for \"" + name +
                             "\"; the collection is unchanged");
    } else {
        // Never lower what was collected, even when the table's full count shrank since.
        collected = std::max(collected, std::min(collected + 1, full->second));
    }
    // Summed again from the list instead of being raised by one, so a capped or unchanged point
    // does not inflate the total.
    GameData::zodiacBallCount =
        GameSaveData::ZodiacTotal(std::span<const int>(GameData::zodiacCollectList).first(kSignCount));
    GameData::zodiacCollectDictionary[name] = collected;
    GetEngine().Settings().SetString(
        "zodiacCollectList",
        GameSaveData::StoredList(std::vector<int>(GameData::zodiacCollectList.begin(),
                                                  GameData::zodiacCollectList.begin() + kSignCount)));
}

void BigBall::CreateWhellBigBall() {
    // The routine is started before bigBall is assigned. That works because it reads bigBall only
    // after its kLaunchPushDelay wait, by which time the handle below is set.
    StartRoutine(CreateBigBallTime());
    if (KestalInputController* input = Velmoor::kestalInputController.Get()) {
        bigBall = input->CreateRightSceneBigBall();
    } else {
        engine::Log::Error("BigBall: no drop input to launch the wheel ball");
        // Clearing the handle keeps the routine from pushing the ball of an earlier launch; it
        // still takes this launch off the queue and goes on to the next.
        bigBall.Reset();
    }
}

engine::Routine BigBall::CheckWhellHavebigBall() {
    co_await engine::Wait(kCameraReturnDelay);
    if (KestalInputController* input = Velmoor::kestalInputController.Get()) {
        input->MoveTOLeftScene();
    }
}

engine::Routine BigBall::CreateBigBallTime() {
    co_await engine::Wait(kLaunchPushDelay);
    const int force = engine::Random::Global().Range(kWheelPushMin, kWheelPushEnd);
    // The wheel ball may be gone after the wait. The push is then skipped, but the queue below
    // still advances, so one lost ball does not block the launches behind it.
    if (engine::SceneObject* wheelBall = bigBall.Get()) {
        if (auto* body = wheelBall->GetComponent<engine::RigidBody>()) {
            body->AddForce(engine::Vector3(static_cast<float>(force), 0.0f, 0.0f));
        }
    }
    // The entry is removed after the wait, not at creation. Until then the queue is not empty, so
    // a ball scoring in those 0.7 seconds adds to it without starting a launch of its own.
    if (!GameData::WhellCreateBigBall.empty()) {
        GameData::WhellCreateBigBall.erase(GameData::WhellCreateBigBall.begin());
    }
    // With two launches owed, the first is pushed at 0.7 s, one entry remains, and the second ball
    // is created about 1 s later by the same scoring ball. That ball's object must therefore stay
    // active after it reaches the ground.
    if (!GameData::WhellCreateBigBall.empty()) {
        StartRoutine(CreateOtherBigBall());
    }
}

engine::Routine BigBall::CreateOtherBigBall() {
    co_await engine::Wait(kNextLaunchDelay);
    // The entry for this launch is still queued here; the CreateBigBallTime started by this call
    // removes it.
    CreateWhellBigBall();
}

void BigBall::PayWheelPrize() {
    // The landing is taken off before the box is checked, so a ball that wins nothing still lets
    // the camera return. The entries are all 1, so it does not matter which one goes.
    if (!GameData::WhellHaveBigBall.empty()) {
        GameData::WhellHaveBigBall.erase(GameData::WhellHaveBigBall.begin());
    }
    engine::Log::Info("GameData.WhellHaveBigBall:" + std::to_string(GameData::WhellHaveBigBall.size()));
    if (GameData::WhellHaveBigBall.empty()) {
        StartRoutine(CheckWhellHavebigBall());
    }
    if (curIndex < 0 || curIndex >= static_cast<int>(GameData::wheelColorList.size())) {
        // The wheel is built so that every ball passes a box first; one that did not has no box to pay.
        engine::Log::Warning("wheel ball landed without passing a wheel box (curIndex " +
                             std::to_string(curIndex) + "); no prize");
        return;
    }
    GameSaveData::Instance().RequestWheelWinTotal();
    engine::Engine& engine = GetEngine();
    if (GameData::shakeState) {
        engine.Service<engine::DeviceServices>().Get().Vibrate(kVibrateMilliseconds);
    }
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Play(GameData::PartyTimeTigger ? "wheelJp" : "wheelWin", false);
    }

    // The old colour is read before the box is repainted, since it decides the prize: a box of
    // colour 1 that draws 2 pays the dollar prize and shows 2 to the next ball. The new colour is
    // stored even when there is no wheel object to show it.
    const int colour = GameData::wheelColorList[curIndex];
    const int next = WheelMaterial::Instance().RandomMaterial();
    GameData::wheelColorList[curIndex] = next;
    engine.Settings().SetString("wheelColoreList", GameSaveData::StoredList(GameData::wheelColorList));
    engine::Log::Info("wheel box " + std::to_string(curIndex) + " colour " + std::to_string(colour) + " -> " +
                      std::to_string(next));
    if (TurnTable* wheel = Velmoor::turnTable.Get()) {
        wheel->SetWheelBoxColorState(curIndex, next);
    }

    // Read once, so that the amount and the lamp chosen at the end follow the same state whatever
    // the calls in between do.
    const bool party = GameData::PartyTimeTigger;
    ModelNumberManager* numbers = Velmoor::modelNumberManager.Get();
    int amount = 0;
    // Stays -1 through every party-time branch, because only the ladder lookups set it; the lamp
    // choice at the end relies on this.
    int level = -1;
    Emun::AwardType kind = Emun::AwardType::INTEGRAL;
    switch (colour) {
    case 0:
        kind = Emun::AwardType::INTEGRAL;
        if (party) {
            // The running bonus is read first and then put back to its base value; the other way
            // round, the player would be paid the base value.
            amount = numbers != nullptr ? numbers->SuperBounsCount() : 0;
            if (numbers != nullptr) {
                numbers->SuperBounsCount(GameConstData::SuperBounsBaseValue);
            }
        } else {
            std::tie(amount, level) = LadderPrize(GameConstData::wheelLotteryConstDictionary,
                                                  GameData::wheelLotterCurrentLightUPCount, "lottery");
        }
        break;
    case 1:
        kind = Emun::AwardType::DOLLAR;
        if (party) {
            amount = PartyTimePrize(GameConstData::wheelDollarConstDictionary, "dollar");
        } else {
            // Pays the amount at the current lamp level; the level that comes back may be lower,
            // being the first lamp with the same amount.
            std::tie(amount, level) = LadderPrize(GameConstData::wheelDollarConstDictionary,
                                                  GameData::wheelDollarCurrentLightUPCount, "dollar");
        }
        break;
    case 2:
        kind = Emun::AwardType::GC;
        if (party) {
            amount = PartyTimePrize(GameConstData::wheelPaypalConstDictionary, "GC");
        } else {
            std::tie(amount, level) = LadderPrize(GameConstData::wheelPaypalConstDictionary,
                                                  GameData::wheelPaypalCurrentLightUPCount, "GC");
        }
        break;
    // An unknown colour pays nothing and lights no lamp, but the box has already been repainted
    // and saved, so its next ball goes by the new colour.
    default:
        engine::Log::Warning("wheel box colour " + std::to_string(colour) + " has no prize");
        curAwardType = colour;
        return;
    }
    // The prize is logged only when the popup manager is there to receive it. An amount of 0, as
    // from an empty ladder, is passed on like any other.
    if (PopManager* pop = Velmoor::popManager.Get()) {
        pop->CheckSlotsAwardState(kind, amount);
        PlayLog::Instance().RecordPrize({PlayLog::PrizeSource::Wheel, kind, colour, amount});
    }
    curAwardType = colour;
    if (EffectManager* effects = Velmoor::effectManager.Get()) {
        // A party-time prize lights lamp 5. Otherwise the ladder's level is passed on, which is -1
        // when the ladder was empty.
        effects->WheelLightState(colour, party && level == -1 ? kPartyTimeLamp : level);
    }
}
