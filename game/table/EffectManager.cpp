/*
 * Drives the table's lamps and particle effects through scene objects looked up by name, and keeps
 * the progress of three prize ladders. Start fills the handle lists, hides what begins dark, then
 * restores ladder levels and party lamps from saved state, so the other methods depend on it
 * having run. Positions in the lists double as lamp or box numbers, so a missing object still
 * takes up an empty slot. Ladder levels live in GameData and go to the settings store on each
 * level step. Party blinking runs on a named repeat, and a delayed routine clears a full ladder.
 */
#include "game/table/EffectManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/AudioManager.h"
#include "game/table/GameTest.h"
#include "game/table/LightUp.h"
#include "game/table/PartTimeWheelLight.h"
#include "game/table/ParticleBase.h"
#include "game/table/Velmoor.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Ties Repeat to CancelRepeat: both must use the same name, or PartTimeLightState(-1) could not
// end the blink.
constexpr const char* kTwinkleName = "PartTimeTwikle";
// Time between two flips, so a full on-and-off cycle takes 1 s.
constexpr double kTwinkleSeconds = 0.5;
/// The most lamps that show lit outside party time.
constexpr int kMaxStoredLampCount = 8;
/// Pauses before a full ladder goes dark: lottery and dollar, then GC.
constexpr double kLadderResetSeconds = 0.7;
constexpr double kGcLadderResetSeconds = 1.0;
/// The prize-ladder colours, as the wheel boxes number them.
constexpr int kLottery = 0;
constexpr int kDollar = 1;
// Upper end of the colour check in WheelLightState. The three numbers also index kLevelKeys, so a
// further colour needs a key there and its own case in LevelOf.
constexpr int kGc = 2;
/// The stored ladder levels, by colour.
constexpr std::array<const char*, 3> kLevelKeys = {
    "wheelLotterCurrentLightUPCount", "wheelDollarCurrentLightUPCount", "wheelPaypalCurrentLightUPCount"};
/// The prize labels beside the wheel, hidden until a prize shows them.
constexpr std::array<int, 6> kStarCards = {50, 100, 150, 200, 500, 999};

engine::SceneObject* FindObject(engine::Engine& engine, const std::string& name) {
    engine::SceneObject* object = engine.FindAny(name);
    if (object == nullptr) {
        engine::Log::Warning("EffectManager: no scene object \"" + name + "\"");
    }
    return object;
}

// Null has two causes, which the log tells apart: no such object (logged by FindObject), or an
// object without a particle system.
engine::ParticleSystem* FindParticles(engine::Engine& engine, const std::string& name) {
    engine::SceneObject* object = FindObject(engine, name);
    if (object == nullptr) {
        return nullptr;
    }
    auto* particles = object->GetComponent<engine::ParticleSystem>();
    if (particles == nullptr) {
        engine::Log::Warning("EffectManager: \"" + name + "\" has no particle system");
    }
    return particles;
}

// An empty handle is skipped, so callers need no check of their own for an effect the scene lacks.
void Play(const engine::Handle<engine::ParticleSystem>& particles) {
    if (particles) {
        particles->Play();
    }
}

void Stop(const engine::Handle<engine::ParticleSystem>& particles) {
    if (particles) {
        particles->Stop();
    }
}

// Any colour but lottery and dollar gets the GC level, so the caller must check the range first,
// as WheelLightState does. Writing through the pointer changes the shared counter in GameData.
int* LevelOf(int type) {
    switch (type) {
    case kLottery:
        return &GameData::wheelLotterCurrentLightUPCount;
    case kDollar:
        return &GameData::wheelDollarCurrentLightUPCount;
    default:
        return &GameData::wheelPaypalCurrentLightUPCount;
    }
}

/// A stored ladder level; one outside 0 … 4 cannot have come from play and reads as 0.
int StoredLevel(engine::SettingsStore& store, const char* key) {
    const int level = store.GetInt(key);
    if (level < 0 || level > EffectManager::kMaxWheelLevel) {
        engine::Log::Warning(std::string("EffectManager: stored \"") + key + "\" = " + std::to_string(level) +
                             " is no ladder level; the ladder starts empty");
        // The store itself keeps the odd value until the next level step overwrites it, which is
        // why WheelRightLightRecover repeats the range test.
        return 0;
    }
    return level;
}

} // namespace

void EffectManager::Start() {
    engine::Engine& engine = GetEngine();

    leftCreateBox = FindObject(engine, "effect_vomitblue");
    rightCreateBox = FindObject(engine, "effect_vomit");
    // The pairs carry the addresses of the member handles, so the assignment in the loop fills the
    // members themselves.
    for (auto [name, particles] : {std::pair{"Particle_EF_Vomitblue", &leftCreateParticle},
                                   std::pair{"Particle_EF_Vomit", &rightCreateParticle}}) {
        if (engine::SceneObject* object = FindObject(engine, name)) {
            object->AddComponent<ParticleBase>();
            *particles = object->GetComponent<engine::ParticleSystem>();
        }
    }

    ballIntoParticle = FindParticles(engine, "ballIntoParticle");
    effectSlotsStart = FindParticles(engine, "effectSlotsStart");
    effectPartTimeLeft = FindParticles(engine, "effectPartTimeLeft");
    effectPartTimeRight = FindParticles(engine, "effectPartTimeRight");
    slotsAwardEffect = FindParticles(engine, "EF_slot_award_effect1");
    slotsJackpotAwardEffect1 = FindParticles(engine, "EF_slot_777_effect1");
    slotsJackpotAwardEffect2 = FindParticles(engine, "EF_slot_777_effect2");
    effectSceneLight = FindParticles(engine, "effect_scenelight");
    effectSceneObject = FindObject(engine, "EF_scene");
    // The burst is one per scoring moment; a looping one would never let the next ball play it.
    if (ballIntoParticle) {
        ballIntoParticle->SetLoop(false);
    }

    engine::SetActive(leftCreateBox, false);
    engine::SetActive(rightCreateBox, false);
    Stop(effectPartTimeRight);

    lightCollideList.clear();
    for (size_t i = 0; i < Velmoor::boxTable.Count(); ++i) {
        LightUp* light = nullptr;
        if (engine::SceneObject* object = FindObject(engine, "EF_dengpai" + std::to_string(i))) {
            light = object->AddComponent<LightUp>();
            object->SetActive(false);
        }
        // Added even when null, because LightUpBox uses the box number as the index. If a missing
        // light 2 were skipped, the light of box 3 would sit at index 2.
        lightCollideList.emplace_back(light);
    }

    wheelPaypalLight.clear();
    wheelDollarLight.clear();
    wheelLotterLight.clear();
    for (int i = 0; i < kWheelLampCount; ++i) {
        const std::string n = std::to_string(i);
        for (auto [prefix, list] : {std::pair{"EF_light_paypal_", &wheelPaypalLight},
                                    std::pair{"EF_light_dollar_", &wheelDollarLight},
                                    std::pair{"EF_light_lottery_", &wheelLotterLight}}) {
            engine::SceneObject* lamp = FindObject(engine, prefix + n);
            if (lamp != nullptr) {
                // A lamp may already carry the component from the scene; without this test it
                // would get a second one.
                if (lamp->GetComponent<PartTimeWheelLight>() == nullptr) {
                    lamp->AddComponent<PartTimeWheelLight>();
                }
                lamp->SetActive(false);
            }
            // A missing lamp keeps its place as an empty handle, so that index 5 remains the
            // party-time lamp.
            list->emplace_back(lamp);
        }
        if (engine::SceneObject* label = FindObject(engine, "EF_light_blue_C" + n)) {
            label->SetActive(false);
        }
    }
    for (int card : kStarCards) {
        if (engine::SceneObject* label = FindObject(engine, "starcard_" + std::to_string(card))) {
            label->SetActive(false);
        }
    }

    partTimeNoramlLightList.clear();
    partTimeLightUpLightList.clear();
    for (int j = 0; j < kPartTimeLampCount; ++j) {
        partTimeNoramlLightList.emplace_back(FindObject(engine, "nomalLight" + std::to_string(j)));
        partTimeLightUpLightList.emplace_back(FindObject(engine, "lightUp" + std::to_string(j)));
        engine::SetActive(partTimeLightUpLightList.back(), false);
    }

    engine::SettingsStore& store = engine.Settings();
    GameData::wheelLotterCurrentLightUPCount = StoredLevel(store, kLevelKeys[kLottery]);
    GameData::wheelDollarCurrentLightUPCount = StoredLevel(store, kLevelKeys[kDollar]);
    GameData::wheelPaypalCurrentLightUPCount = StoredLevel(store, kLevelKeys[kGc]);
    // Needs the lists filled and the lamps hidden, since it switches lamps on but none off. A
    // level of 3 lights lamps 0 to 2, and the next prize then twinkles lamp 3.
    WheelRightLightRecover(kLevelKeys[kLottery], wheelLotterLight);
    WheelRightLightRecover(kLevelKeys[kDollar], wheelDollarLight);
    WheelRightLightRecover(kLevelKeys[kGc], wheelPaypalLight);

    // A count above 8 is left over from a party time cut short: the save step reads it as 0 (and stores 0),
    // the same rule the popup manager's start applies, so the lamps and the light button agree.
    GameData::PartyTimeLightCount = GameSaveData::Instance().ReadPartyTimeLightCount();
    // With a count of 3, lamps 0 to 2 show lit, while lamps 3 to 8 keep the dark state set in the
    // loop above.
    SetPartTimeLightState(false, GameData::PartyTimeLightCount);
}

void EffectManager::CreateBallLight(int type) {
    if (type == 0) {
        engine::SetActive(leftCreateBox, true);
        Play(leftCreateParticle);
    } else {
        engine::SetActive(rightCreateBox, true);
        Play(rightCreateParticle);
    }
}

void EffectManager::LightUpBox(int index) {
    if (index < 0 || index >= static_cast<int>(lightCollideList.size())) {
        engine::Log::Warning("EffectManager: no box light " + std::to_string(index));
        return;
    }
    if (LightUp* light = lightCollideList[static_cast<size_t>(index)].Get()) {
        light->StartLightUp();
    }
    // The hit counts even when the box's light object is missing; an index outside the list has
    // already returned.
    if (Velmoor::gameTest) {
        Velmoor::gameTest->UpdateAwardNum(index);
    }
}

void EffectManager::BallIntoParticlePlay() {
    // The burst gates the sound too: a ball scoring while it plays adds neither, and without the
    // burst object there is no sound.
    if (!ballIntoParticle || ballIntoParticle->IsPlaying()) {
        return;
    }
    ballIntoParticle->Play();
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Play("dropIn", false);
    }
}

void EffectManager::PlaySlotsJackpotEffect() {
    PlaySlotsPartyTimeEffect();
    PlayAwardEffect();
}

void EffectManager::PlayAwardEffect() {
    Play(slotsAwardEffect);
}

void EffectManager::StopSlotsJackpotEffect() {
    engine::SetActive(effectSceneObject, true);
    Stop(effectSceneLight);
    Stop(slotsJackpotAwardEffect1);
    Stop(slotsJackpotAwardEffect2);
}

void EffectManager::PlaySlotsPartyTimeEffect() {
    engine::SetActive(effectSceneObject, false);
    Play(effectSceneLight);
    Play(slotsJackpotAwardEffect1);
    Play(slotsJackpotAwardEffect2);
}

// The jackpot differs from party time just by the award burst, which the stop does not touch, so
// one undo serves both.
void EffectManager::StopSlotsPartyTimeEffect() {
    StopSlotsJackpotEffect();
}

void EffectManager::SetPartTimeLightState(bool isNormalLightShow, int count) {
    // The smallest limit wins, so a zero or negative count, or lists not yet filled, changes
    // nothing. Lamps from `count` upwards keep their state.
    const int lamps = std::min({count, static_cast<int>(partTimeNoramlLightList.size()),
                                static_cast<int>(partTimeLightUpLightList.size())});
    for (int j = 0; j < lamps; ++j) {
        engine::SetActive(partTimeLightUpLightList[static_cast<size_t>(j)], !isNormalLightShow);
        // The unlit face stays on in both cases, so the lit face alone tells whether a lamp is
        // lit; PartTimeTwikle relies on that.
        engine::SetActive(partTimeNoramlLightList[static_cast<size_t>(j)], true);
    }
}

void EffectManager::PartTimeLightState(int showIndex) {
    // Starts from dark because SetPartTimeLightState leaves lamps beyond its count alone: going
    // from 5 to 2 would otherwise leave lamps 2 to 4 lit.
    for (size_t j = 0; j < partTimeNoramlLightList.size() && j < partTimeLightUpLightList.size(); ++j) {
        engine::SetActive(partTimeLightUpLightList[j], false);
        engine::SetActive(partTimeNoramlLightList[j], true);
    }
    if (showIndex == -1) {
        CancelRepeat(kTwinkleName);
        Stop(effectPartTimeLeft);
        Stop(effectPartTimeRight);
        return;
    }
    if (showIndex >= 1 && showIndex <= kMaxStoredLampCount) {
        SetPartTimeLightState(false, showIndex);
    }
}

void EffectManager::TiggerPartTimeLightState() {
    // Party time granted again while it runs must not start a second blink out of step with the first.
    CancelRepeat(kTwinkleName);
    Repeat(kTwinkleName, 0.0, kTwinkleSeconds, [this] { PartTimeTwikle(); });
    Play(effectPartTimeLeft);
    Play(effectPartTimeRight);
}

void EffectManager::PartTimeTwikle() {
    // Lamp 0 speaks for the whole set. Lamps left partly lit, say 0 to 4, therefore fall into
    // step: the first flip darkens all nine and the next lights them.
    const bool lit = !partTimeLightUpLightList.empty() && partTimeLightUpLightList[0] &&
                     partTimeLightUpLightList[0]->ActiveSelf();
    SetPartTimeLightState(lit, kPartTimeLampCount);
}

void EffectManager::WheelLightState(int type, int index) {
    if (type < kLottery || type > kGc) {
        engine::Log::Warning("EffectManager: no prize ladder of colour " + std::to_string(type));
        return;
    }
    const std::vector<engine::Handle<engine::SceneObject>>& lamps =
        type == kLottery ? wheelLotterLight : (type == kDollar ? wheelDollarLight : wheelPaypalLight);
    // Gives null both for a position outside the list and for an empty slot, so one test covers
    // both below.
    auto lamp = [&lamps](int i) -> engine::SceneObject* {
        return i >= 0 && i < static_cast<int>(lamps.size()) ? lamps[static_cast<size_t>(i)].Get() : nullptr;
    };

    if (index == kWheelResetIndex) {
        // Stops at lamp 4, leaving the party-time lamp alone. The level is not touched either.
        for (int i = 0; i <= kMaxWheelLevel; ++i) {
            if (engine::SceneObject* l = lamp(i)) {
                l->SetActive(false);
            }
        }
        return;
    }
    // A party-time prize returns before the level code, so it neither advances the ladder nor
    // writes to the store.
    if (index == kWheelPartyTimeIndex) {
        if (engine::SceneObject* l = lamp(kWheelPartyTimeIndex)) {
            l->SetActive(true);
            if (auto* light = l->GetComponent<PartTimeWheelLight>()) {
                light->StartLightUP();
            }
        }
        return;
    }

    // The level is both the number of lamps lit and the index of the next one. At level 2, lamps 0
    // and 1 are lit, lamp 2 twinkles and 3 is stored. At level 4, lamp 4 twinkles, the level
    // reaches 5 and wraps to 0.
    int& level = *LevelOf(type);
    level = std::clamp(level, 0, kMaxWheelLevel);
    for (int i = 0; i < level; ++i) {
        if (engine::SceneObject* l = lamp(i)) {
            l->SetActive(true);
        }
    }
    if (engine::SceneObject* l = lamp(level)) {
        if (auto* light = l->GetComponent<PartTimeWheelLight>()) {
            light->StartTwinkle();
        }
    }
    ++level;
    if (level > kMaxWheelLevel) {
        // The level wraps at once while the lamps wait for the routine. The store below thus
        // receives 0, and a game ended during the pause comes back with an empty ladder.
        level = 0;
        switch (type) {
        case kLottery:
            StartRoutine(WheelLotterLightAllAwardFull());
            break;
        case kDollar:
            StartRoutine(WheelDollarLightAwardFull());
            break;
        default:
            StartRoutine(WheelPaypalLightAllAwardFull());
            break;
        }
    }
    GetEngine().Settings().SetInt(kLevelKeys[static_cast<size_t>(type)], level);
}

void EffectManager::WheelRightLightRecover(const std::string& wheelLight,
                                           const std::vector<engine::Handle<engine::SceneObject>>& list) {
    const int stored = GetEngine().Settings().GetInt(wheelLight);
    const int level = stored >= 0 && stored <= kMaxWheelLevel ? stored : 0;
    for (int i = 0; i < level && i < static_cast<int>(list.size()); ++i) {
        engine::SetActive(list[static_cast<size_t>(i)], true);
    }
}

// Clears lamps only, through the reset index; the level already went to 0 before the pause began.
engine::Routine EffectManager::WheelLotterLightAllAwardFull() {
    co_await engine::Wait(kLadderResetSeconds);
    WheelLightState(kLottery, kWheelResetIndex);
}

engine::Routine EffectManager::WheelDollarLightAwardFull() {
    co_await engine::Wait(kLadderResetSeconds);
    WheelLightState(kDollar, kWheelResetIndex);
}

engine::Routine EffectManager::WheelPaypalLightAllAwardFull() {
    co_await engine::Wait(kGcLadderResetSeconds);
    WheelLightState(kGc, kWheelResetIndex);
}
