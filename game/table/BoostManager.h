#pragma once

#include "engine/base/Handle.h"

namespace engine {
class SceneObject;
}

/// Boost mode: for GameConstData::BoostTime seconds the table's two side pieces stand further apart and the
/// boost collider is wider. A lazily created process-wide instance; main thread only. The three scene
/// objects are held through handles, so a boost that outlives its scene moves nothing.
class BoostManager {
public:
    /// The process-wide instance, created on first use.
    static BoostManager& Instance();

    /// Keeps the side pieces "boostLeft", "boostRight" and the collider "boostCollider" (not owned).
    void BoostInit(engine::Handle<engine::SceneObject> leftTransform,
                   engine::Handle<engine::SceneObject> rightTransform,
                   engine::Handle<engine::SceneObject> boostCollider);
    /// Starts boost: raises BoostTigger and BoostStart (the table controller's timer request), moves the
    /// pieces apart and widens the collider over timdDelay seconds, and shows the count-down. While boost
    /// runs it only refills curTime, so the running timer keeps counting at one second a second.
    void TiggerMoveRecoveryRegion();
    /// One boost tick (called every second while boost runs): counts curTime down and, once it falls below
    /// 0, ends boost, moves the pieces back and hides the count-down. Writes the seconds left to the
    /// count-down text on every tick.
    void CheckBoostEndState();

    /// World x of the right piece during boost.
    float initRightBoostTransformX = -0.68f;
    /// World x of the left piece during boost.
    float initLeftBoostTransformX = 0.68f;
    /// World x of the right piece outside boost.
    float initRecoveryRightBoostTransformX = -0.46f;
    /// World x of the left piece outside boost.
    float initRecoveryLeftBoostTransformX = 0.46f;
    /// Seconds of every boost move and scale.
    float timdDelay = 0.5f;
    /// Local x scale of the collider during boost.
    static constexpr float kBoostColliderScaleX = 1.1f;
    /// Local x scale of the collider outside boost.
    static constexpr float kRecoveryColliderScaleX = 0.7f;

    engine::Handle<engine::SceneObject> leftTransform;
    engine::Handle<engine::SceneObject> rightTransform;
    engine::Handle<engine::SceneObject> boostCollider;

    /// Seconds of boost left, counted down by the ticks.
    float curTime = 0.0f;
    /// Seconds of boost left, counted down smoothly by the popup manager for the boost button's fill.
    float curMaskTime = 0.0f;

private:
    BoostManager() = default;
    /// Tweens the pieces to these world x positions and the collider to this local x scale.
    void MovePieces(float leftX, float rightX, float colliderScaleX);
};
