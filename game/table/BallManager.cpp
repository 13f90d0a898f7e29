#include "game/table/BallManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/ZodiacData.h"
#include "game/table/BigBall.h"
#include "game/table/SceneObjectPool.h"
#include "game/table/SmallBall.h"

namespace {

/// One inactive object made from the prefab `name` at the origin, carrying the component T (added when
/// the prefab has none): the template of a pool. Null when the prefab cannot be loaded.
template <class T> engine::Handle<engine::SceneObject> MakeTemplate(const char* name) {
    engine::SceneObject* object = engine::Engine::Current().InstantiatePrefab(name);
    if (object == nullptr) {
        engine::Log::Error(std::string("BallManager: no prefab \"") + name + "\"; its pool stays empty");
        return {};
    }
    object->GetTransform().SetPosition(engine::Vector3());
    object->GetTransform().SetRotation(engine::Quaternion::Identity());
    if (object->GetComponent<T>() == nullptr) {
        object->AddComponent<T>();
    }
    object->SetActive(false);
    return object;
}

/// Moves a ball taken from a pool to `position` (placing a body by code leaves it at rest, so a reused
/// ball carries no old motion) and gives it `force`, newtons over one physics step.
void Launch(engine::SceneObject& ball, const engine::Vector3& position, const engine::Vector3* force) {
    ball.GetTransform().SetPosition(position);
    if (auto* body = ball.GetComponent<engine::RigidBody>(); body != nullptr && force != nullptr) {
        body->AddForce(*force);
    }
}

} // namespace

BallManager::BallManager() = default;
BallManager::~BallManager() = default;

void BallManager::Init() {
    smallBallObjectPool = std::make_unique<SceneObjectPool>(MakeTemplate<SmallBall>("smallball"),
                                                            GameConstData::SmallBallPoolCount);
    bigBallObjectPool =
        std::make_unique<SceneObjectPool>(MakeTemplate<BigBall>("bigball"), GameConstData::BigBallPoolCount);
}

void BallManager::CreateSmallBall(Emun::SmallBallDropType type) {
    if (!smallBallObjectPool) {
        engine::Log::Error("BallManager: CreateSmallBall before Init");
        return;
    }
    smallBall = smallBallObjectPool->GetInstance();
    engine::SceneObject* ball = smallBall.Get();
    if (ball == nullptr) {
        return;
    }
    ball->SetActive(true);
    if (type == Emun::SmallBallDropType::AUT0) {
        Launch(*ball, kSmallSprayPoint, &kSmallSprayForce);
    } else {
        Launch(*ball, kDropPoint, &kDropForce);
    }
    GameData::smallBallList.emplace_back(ball->GetComponent<SmallBall>());
}

engine::Handle<engine::SceneObject> BallManager::CreateBigBall(Emun::BigBallDropType type,
                                                               engine::Vector3 position) {
    if (!bigBallObjectPool) {
        engine::Log::Error("BallManager: CreateBigBall before Init");
        return {};
    }
    bigBall = bigBallObjectPool->GetInstance();
    engine::SceneObject* ball = bigBall.Get();
    if (ball == nullptr) {
        return {};
    }
    ball->SetActive(true);
    BigBall* component = ball->GetComponent<BigBall>();
    if (type == Emun::BigBallDropType::AUT0) {
        if (!GameData::audoZodiacBallList.empty()) {
            GameData::audoZodiacBallList.erase(GameData::audoZodiacBallList.begin());
            component->ShowZodiacSign(ZodiacData::Instance().GetZodiacData(GameData::zodiacBallCount));
        }
        Launch(*ball, kBigSprayPoint, &kBigSprayForce);
    } else {
        Launch(*ball, position, nullptr);
    }
    GameData::bigBallList.emplace_back(component);
    return bigBall;
}
