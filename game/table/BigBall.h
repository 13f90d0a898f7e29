#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Routine.h"
#include "game/table/BallBse.h"

namespace engine {
class SceneObject;
}

/// A big ball. A plain one that reaches the scoring area launches a ball onto the prize wheel; a zodiac one
/// adds a point to its sign's collection. The same component on the wheel ball decides the wheel prize when
/// that ball lands in the catcher under the wheel's boxes.
class BigBall : public engine::ComponentOf<BigBall, BallBse> {
public:
    /// Seconds from a wheel ball's creation to its push, and from the push to the next launch owed.
    static constexpr double kLaunchPushDelay = 0.7;
    static constexpr double kNextLaunchDelay = 1.0;
    /// Seconds after the last owed wheel ball has landed before the camera returns to the table.
    static constexpr double kCameraReturnDelay = 1.0;

    /// Ground: unlists the ball (it stays where it is, out of play); scoring area: wheel launch or zodiac
    /// point; catcher: the wheel prize; a wheel box collider: remembers its number in curIndex.
    void CollisionState(engine::Collider& collider) override;
    /// Returns this ball's object to Velmoor::ballManager's big-ball pool (no path of the game calls it).
    void ReturnInstance() override;

    /// Makes the ball show zodiac sign `sign` (0..11): its material and ballType. A sign outside 0..11 is
    /// logged and leaves the ball plain.
    void ShowZodiacSign(int sign);
    /// Launches one wheel ball: creates it above the wheel (panning the camera there) and starts
    /// CreateBigBallTime, which pushes it and chains the next launch owed.
    void CreateWhellBigBall();

    /// Waits kCameraReturnDelay, then pans the camera back to the table.
    engine::Routine CheckWhellHavebigBall();
    /// Waits kLaunchPushDelay, pushes the wheel ball bigBall, takes the launch off
    /// GameData::WhellCreateBigBall and starts CreateOtherBigBall while launches are owed.
    engine::Routine CreateBigBallTime();
    /// Waits kNextLaunchDelay, then CreateWhellBigBall again.
    engine::Routine CreateOtherBigBall();

    /// Number 0..5 of the last wheel box collider the ball touched; -1 before any.
    int curIndex = -1;
    /// Zodiac sign 0..11 the ball shows; -1 for a plain big ball.
    int ballType = -1;
    /// The wheel ball this ball launched last.
    engine::Handle<engine::SceneObject> bigBall;
    /// Colour of the wheel box of the last prize (0 yellow, 1 green, 2 blue); -1 before any.
    int curAwardType = -1;

private:
    /// The scoring area reached by a zodiac ball: one point for its sign, capped at the sign's full count.
    void CollectZodiacPoint();
    /// The catcher reached by a wheel ball: repaints the box it came through and pays its old colour.
    void PayWheelPrize();
};
