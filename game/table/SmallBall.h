#pragma once

#include "game/table/BallBse.h"

/// A small ball: raises the box events as it passes the boxes, feeds the super bonus in the scoring area,
/// and goes back to the small-ball pool when it reaches the ground.
class SmallBall : public engine::ComponentOf<SmallBall, BallBse> {
public:
    /// Ground: unlists the ball and returns it; a box of Velmoor::boxTable: its count, event, light and
    /// sound; the scoring area:
    /// adds GameConstData::SuperBounsBasePower to the super bonus.
    void CollisionState(engine::Collider& collider) override;
    /// Returns this ball's object to Velmoor::ballManager's small-ball pool.
    void ReturnInstance() override;
};
