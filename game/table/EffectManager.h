#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
class SceneObject;
} // namespace engine

class LightUp;

/// The table's lights and particle effects: the spray glows, the box lights, the nine party-time lamps,
/// the three prize ladders of the wheel and the win effects. On the game scene's root object
/// (Velmoor::effectManager); every object it drives is found by name on its first frame, and a missing
/// one is logged and left out.
class EffectManager : public engine::ComponentOf<EffectManager> {
public:
    /// Party-time lamps on the table.
    static constexpr int kPartTimeLampCount = 9;
    /// Lamps per prize ladder: 0 … 4 the levels, 5 the party-time prize.
    static constexpr int kWheelLampCount = 6;
    /// The highest ladder level.
    static constexpr int kMaxWheelLevel = 4;
    /// The ladder index that marks a party-time prize, and the one that resets a ladder.
    static constexpr int kWheelPartyTimeIndex = 5;
    static constexpr int kWheelResetIndex = -1;

    /// Finds the effects and lamps, restores the prize ladders and the party-time lamps from the store.
    void Start() override;

    /// Shows a spray's glow and plays its particles: type 0 the small-ball spray (left), any other the
    /// big-ball spray (right).
    void CreateBallLight(int type);
    /// Box light `index` (one per box of Velmoor::boxTable) on for a moment, and the box's hit counter
    /// counts.
    void LightUpBox(int index);
    /// Plays the scoring burst and the sound "dropIn", unless the burst is still playing.
    void BallIntoParticlePlay();
    /// Hides the ambient effects; plays the scene light, both jackpot effects and the award effect.
    void PlaySlotsJackpotEffect();
    /// Plays the award effect.
    void PlayAwardEffect();
    /// Shows the ambient effects; stops the scene light and both jackpot effects.
    void StopSlotsJackpotEffect();
    /// Hides the ambient effects; plays the scene light and both jackpot effects.
    void PlaySlotsPartyTimeEffect();
    /// Shows the ambient effects; stops the scene light and both jackpot effects.
    void StopSlotsPartyTimeEffect();

    /// For lamps 0 … count − 1: the lit face on unless isNormalLightShow, the unlit face on.
    void SetPartTimeLightState(bool isNormalLightShow, int count);
    /// Shows `showIndex` lit lamps (1 … 8; 0 and 9 show none); −1 also stops the party-time blink and
    /// particles.
    void PartTimeLightState(int showIndex);
    /// Starts the party-time blink (all lit faces together, every 0.5 s from now) and the party particles.
    void TiggerPartTimeLightState();
    /// One blink step: every lit face flips together.
    void PartTimeTwikle();

    /// Prize ladder `type` (0 lottery, 1 dollar, 2 GC): index −1 puts lamps 0 … 4 out; 5 lights the
    /// party-time lamp for 1 s; any other value lights the next level, storing the new level and resetting
    /// a full ladder after a short pause.
    void WheelLightState(int type, int index);
    /// Lights lamps 0 … n − 1 of `list`, n being the level stored under the key `wheelLight` (Start has
    /// loaded the three stored levels into GameData once before).
    void WheelRightLightRecover(const std::string& wheelLight,
                                const std::vector<engine::Handle<engine::SceneObject>>& list);
    /// After 0.7 s puts the lottery ladder's level lamps out.
    engine::Routine WheelLotterLightAllAwardFull();
    /// After 0.7 s puts the dollar ladder's level lamps out.
    engine::Routine WheelDollarLightAwardFull();
    /// After 1 s puts the GC ladder's level lamps out.
    engine::Routine WheelPaypalLightAllAwardFull();

    /// Particles of the small-ball (left) and big-ball (right) spray points.
    engine::Handle<engine::ParticleSystem> leftCreateParticle;
    engine::Handle<engine::ParticleSystem> rightCreateParticle;
    /// Party-time particles.
    engine::Handle<engine::ParticleSystem> effectPartTimeLeft;
    engine::Handle<engine::ParticleSystem> effectPartTimeRight;
    /// Glow objects of the two spray points.
    engine::Handle<engine::SceneObject> leftCreateBox;
    engine::Handle<engine::SceneObject> rightCreateBox;
    /// The scoring burst.
    engine::Handle<engine::ParticleSystem> ballIntoParticle;
    /// Win effects.
    engine::Handle<engine::ParticleSystem> effectSceneLight;
    engine::Handle<engine::ParticleSystem> slotsJackpotAwardEffect1;
    engine::Handle<engine::ParticleSystem> slotsAwardEffect;
    engine::Handle<engine::ParticleSystem> slotsJackpotAwardEffect2;
    /// The box lights "EF_dengpai0" …, one per box of Velmoor::boxTable.
    std::vector<engine::Handle<LightUp>> lightCollideList;
    /// The nine party-time lamps: unlit and lit faces.
    std::vector<engine::Handle<engine::SceneObject>> partTimeNoramlLightList;
    std::vector<engine::Handle<engine::SceneObject>> partTimeLightUpLightList;
    /// The prize-ladder lamps 0 … 5 of the dollar, lottery and GC ladders; each carries a
    /// PartTimeWheelLight.
    std::vector<engine::Handle<engine::SceneObject>> wheelDollarLight;
    std::vector<engine::Handle<engine::SceneObject>> wheelLotterLight;
    std::vector<engine::Handle<engine::SceneObject>> wheelPaypalLight;
    /// The scene's ambient effect group.
    engine::Handle<engine::SceneObject> effectSceneObject;
    /// The slot start burst.
    engine::Handle<engine::ParticleSystem> effectSlotsStart;
};
