#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

class ModelNumberBase;
class NumTwinkle;

/// The table's number displays and the three counters they show. The counters live in GameData; their
/// setters here are the only writers: they clamp the value, show it and store it where it is kept. On the
/// game scene's root object (Velmoor::modelNumberManager).
class ModelNumberManager : public engine::ComponentOf<ModelNumberManager> {
public:
    /// Upper ends of the counters' ranges (each starts at 0).
    static constexpr int kMaxNormalBall = 9999;
    static constexpr int kMaxPartTime = 99;
    static constexpr int kMaxSuperBouns = 99999;

    /// Finds the displays and the light chase and adds a ModelNumberBase to each display.
    void Start() override;

    /// The player's ball count (GameData::SurlusNormalBall).
    int NormalBallCount() const;
    /// Clamps to 0 … 9999, shows it on the ball display unless jackpot time runs, and stores it under
    /// "SurlusNormalBall".
    void NormalBallCount(int value);
    /// Seconds of party time left (GameData::SurlusPartyTime).
    int NnumberPartTime() const;
    /// Clamps to 0 … 99 and shows it on the party-time display; not stored.
    void NnumberPartTime(int value);
    /// The super bonus (GameData::SuperBouns).
    int SuperBounsCount() const;
    /// Clamps to 0 … 99999, shows it on both super-bonus displays and stores it under "SuperBouns".
    void SuperBounsCount(int value);

    /// Starts the ball display's blinking: shown and hidden in turn every 0.3 s, starting now.
    void PlayNumberSphereStateAnim();
    /// One blink step: shows the ball display on even steps, hides it on odd ones.
    void NumberSphereState();
    /// Stops the blinking and leaves the ball display shown.
    void StopNumberSphereStateAnim();

    /// The ball-count display on "number_sphere".
    engine::Handle<ModelNumberBase> numberSphere;
    /// The party-time seconds on "number_partTime".
    engine::Handle<ModelNumberBase> numberPartTime;
    /// The super-bonus displays on "number_superBouns" and "number_superBounsRight", one for each view.
    engine::Handle<ModelNumberBase> numberSuperBouns;
    engine::Handle<ModelNumberBase> numberSuperBounsRight;
    /// "number_partTime".
    engine::Handle<engine::SceneObject> numberPartTimeObject;
    /// The idle light chase on "comma".
    engine::Handle<NumTwinkle> numTwinkle;
    /// "number_sphere".
    engine::Handle<engine::SceneObject> number_sphere;
    /// Step counter of the ball display's blinking.
    int numberSphereState = 0;
    /// "comma".
    engine::Handle<engine::SceneObject> commaObject;
};
