#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {
class SceneObject;
struct Vector3;
} // namespace engine

class BigBall;
class SmallBall;

/// Sets up the table at scene start: the balls lying on the shelf (restored from "smallBallString" and
/// "bigBallString", or the starting layout) and the nail field; then swings the chute "way" every frame.
/// Added to the game scene's root object by Velmoor. Main thread only.
class InitPusherBoardData : public engine::ComponentOf<InitPusherBoardData> {
public:
    /// Half-angle sine of the chute's turn about y past which it swings back (about 41 degrees).
    static constexpr float kSwingLimit = 0.35f;
    /// Small balls per row of the starting layout.
    static constexpr int kStartRows[6] = {12, 11, 11, 10, 9, 8};
    /// Big balls of the starting layout.
    static constexpr int kStartBigBalls = 6;

    /// Restores or lays out the balls, builds the nails, then finds "way".
    void Start() override;
    /// Swings the chute.
    void Update() override;

    /// Puts the stored balls on the shelf, or the starting layout where a string is empty. Malformed stored
    /// entries (wrong count of parts, a number that is unreadable or not finite, a kind outside -1..11) are
    /// logged and skipped and the others kept; a string of which nothing can be read counts as empty.
    void InitCheckerBoard();
    /// Builds the 38 nails of the field above the shelf from the prefab "nail".
    void InitNail();
    /// Turns the chute rotationSpeed degrees about its own y axis, back and forth within kSwingLimit.
    void LoopWayRotate();

    /// Degrees the chute turns per frame.
    float rotationSpeed = 1.0f;
    /// The swinging chute; found by the name "way" on the first frame.
    engine::Handle<engine::SceneObject> way;
    /// The chute turns towards negative angles when true.
    bool rotationLeft = false;

    /// The most balls a restore puts on the table, far above what play leaves there (an hour leaves about
    /// 150 small and 15 big ones): a damaged store must not bury the table or stall the physics.
    static constexpr size_t kMaxRestoredSmallBalls = 1000;
    static constexpr size_t kMaxRestoredBigBalls = 100;

private:
    /// Makes a small ball from the prefab at `position`, lying on its side, and lists it; nullptr when the
    /// prefab cannot be made.
    SmallBall* AddSmallBall(const engine::Vector3& position);
    /// Makes a big ball from the prefab at `position` (sign -1: plain, 0..11: zodiac) and lists it; nullptr
    /// when the prefab cannot be made.
    BigBall* AddBigBall(const engine::Vector3& position, int sign);
    /// Restores the small balls of a stored string.
    void RestoreSmallBalls(std::string_view stored);
    /// Restores the big balls of a stored string.
    void RestoreBigBalls(std::string_view stored);
};
