#pragma once

#include "engine/base/Handle.h"
#include "engine/math/Vector3.h"
#include "game/state/Emun.h"

#include <memory>

namespace engine {
class SceneObject;
}

class SceneObjectPool;

/// Makes the balls that enter play during a run: small balls cycle between the table and their pool, big
/// balls are only ever taken from theirs. One instance, reached as Velmoor::ballManager. Main thread only.
class BallManager {
public:
    BallManager();
    ~BallManager();
    BallManager(const BallManager&) = delete;
    BallManager& operator=(const BallManager&) = delete;

    /// Where sprayed small balls enter, and their push (newtons over one physics step).
    static constexpr engine::Vector3 kSmallSprayPoint{1.62f, 0.98f, 3.35f};
    static constexpr engine::Vector3 kSmallSprayForce{-200.0f, 0.0f, 0.0f};
    /// Where the player's balls are dropped, and their push.
    static constexpr engine::Vector3 kDropPoint{0.0f, 5.3f, 2.6f};
    static constexpr engine::Vector3 kDropForce{0.0f, -80.0f, 0.0f};
    /// Where sprayed big balls enter, and their push.
    static constexpr engine::Vector3 kBigSprayPoint{-1.68f, 1.13f, 3.2f};
    static constexpr engine::Vector3 kBigSprayForce{600.0f, 0.0f, 0.0f};

    /// Builds both pools from the prefabs "smallball" and "bigball" (SmallBallPoolCount and BigBallPoolCount
    /// copies). A prefab that cannot be loaded is logged and its pool stays empty.
    void Init();
    /// Puts a small ball from the pool into play (sprayed or dropped, see the class constants) and lists it
    /// in GameData::smallBallList.
    void CreateSmallBall(Emun::SmallBallDropType type);
    /// Puts a big ball from the pool into play: a sprayed one enters at the spray point (and becomes a zodiac
    /// ball while one is owed), a manual one at `position` without a push. Lists it in
    /// GameData::bigBallList and returns it (null when there is no pool).
    engine::Handle<engine::SceneObject> CreateBigBall(Emun::BigBallDropType type, engine::Vector3 position);

    /// The small ball created last.
    engine::Handle<engine::SceneObject> smallBall;
    /// The big ball created last.
    engine::Handle<engine::SceneObject> bigBall;
    /// Pool of small balls; null before Init.
    std::unique_ptr<SceneObjectPool> smallBallObjectPool;
    /// Pool of big balls; null before Init.
    std::unique_ptr<SceneObjectPool> bigBallObjectPool;
};
