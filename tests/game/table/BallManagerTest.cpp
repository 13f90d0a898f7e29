/*
 * Checks how balls are taken from their pools, placed, pushed and listed, and what becomes of them
 * when they reach the ground. The pool is tested first on its own with a bare template object,
 * then through the ball manager that the shared fixture builds. A Create call takes a copy from a
 * pool, puts it at its entry point and adds it to a list in GameData. The tests read those lists,
 * the pools' vectors and the bodies' velocities. A push shows up in a velocity only after a frame
 * has run, while positions are checked before one.
 */
#include "game/table/BallManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/BigBall.h"
#include "game/table/SceneObjectPool.h"
#include "game/table/SmallBall.h"
#include "tests/game/table/BallTableFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Compares axis by axis, so a failure names the one that is off. The default tolerance leaves room
// for float rounding only.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using SceneObjectPoolTest = BallTableFixture;

// The pool behaves as a stack: the copy at the back of the vector goes out next, and a returned
// copy is put at the back.
TEST_F(SceneObjectPoolTest, HandsOutTheLastReturnedCopyFirstAndMakesANewOneWhenEmpty) {
    engine::SceneObject* original = mEngine->CreateObject("template");
    original->SetActive(false);
    SceneObjectPool pool(original, 2);
    ASSERT_EQ(pool.pool.size(), 2u);
    for (const auto& copy : pool.pool) {
        EXPECT_NE(copy.Get(), original);
        EXPECT_FALSE(copy->ActiveSelf());
    }

    // Held by value, because GetInstance removes the entry from the vector and a reference into it
    // would dangle.
    const engine::Handle<engine::SceneObject> second = pool.pool[1];
    const engine::Handle<engine::SceneObject> a = pool.GetInstance();
    EXPECT_EQ(a, second);
    EXPECT_TRUE(a->ActiveSelf());
    const engine::Handle<engine::SceneObject> b = pool.GetInstance();
    EXPECT_TRUE(pool.pool.empty());

    // Empty: a third copy is made on demand.
    const engine::Handle<engine::SceneObject> c = pool.GetInstance();
    ASSERT_TRUE(c);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(c->ActiveSelf());

    // With b returned before a the pool holds b, a, so the next two calls must give a and then b.
    pool.ReturnInstance(b);
    pool.ReturnInstance(a);
    pool.ReturnInstance(a); // a ball reporting the ground twice is still pooled once
    EXPECT_EQ(pool.pool.size(), 2u);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool.GetInstance(), a);
    EXPECT_EQ(pool.GetInstance(), b);

    // A pooled copy destroyed elsewhere is passed over.
    pool.ReturnInstance(c);
    // The copy c is the pool's only entry at this point, so the next call has to skip the dead
    // handle and still come back with a live object.
    mEngine->Destroy(c.Get());
    mEngine->RunFrame(kFrame);
    const engine::Handle<engine::SceneObject> d = pool.GetInstance();
    ASSERT_TRUE(d);
    EXPECT_NE(d.Get(), nullptr);
}

using BallManagerTest = BallTableFixture;

// The small pool starts with 50 copies, so the 51st drop is the one that finds it empty.
TEST_F(BallManagerTest, DroppingMoreBallsThanThePoolHoldsMakesNewCopiesAndPushesEachDown) {
    BallManager& balls = MakeBallManager();
    ASSERT_EQ(balls.smallBallObjectPool->pool.size(), 50u);
    ASSERT_EQ(balls.bigBallObjectPool->pool.size(), 5u);

    // A set of addresses: 51 distinct entries prove that no ball still in play was handed out a
    // second time.
    std::set<engine::SceneObject*> dropped;
    // No frame runs inside the loop, so gravity and the push have not yet moved a ball when its
    // position is compared with the drop point.
    for (int i = 0; i < 51; ++i) {
        balls.CreateSmallBall(Emun::SmallBallDropType::MANUAL);
        ASSERT_TRUE(balls.smallBall);
        EXPECT_TRUE(balls.smallBall->ActiveInHierarchy());
        EXPECT_NE(balls.smallBall->GetComponent<SmallBall>(), nullptr);
        ExpectNear(balls.smallBall->GetTransform().Position(), BallManager::kDropPoint);
        dropped.insert(balls.smallBall.Get());
    }
    EXPECT_EQ(dropped.size(), 51u);
    EXPECT_TRUE(balls.smallBallObjectPool->pool.empty());
    ASSERT_EQ(GameData::smallBallList.size(), 51u);
    EXPECT_EQ(GameData::smallBallList.back()->Object().GetTransform().Position().y,
              BallManager::kDropPoint.y);

    // One physics step: -80 N on 1 kg for 0.02 s on top of gravity.
    mEngine->RunFrame(0.02f);
    // Expected is -1.6 from the push and about -0.196 from gravity, together about -1.8 along y.
    const engine::Vector3 velocity = balls.smallBall->GetComponent<engine::RigidBody>()->Velocity();
    EXPECT_NEAR(velocity.y, -80.0f * 0.02f - 9.81f * 0.02f, 0.05f);
}

TEST_F(BallManagerTest, SprayedBallsEnterAtTheirSprayPointsHeadingAcrossTheShelf) {
    BallManager& balls = MakeBallManager();
    balls.CreateSmallBall(Emun::SmallBallDropType::AUT0);
    // The position given here is far from the spray point, which shows that an AUT0 ball ignores
    // the argument.
    const engine::Handle<engine::SceneObject> big =
        balls.CreateBigBall(Emun::BigBallDropType::AUT0, engine::Vector3(9.0f, 9.0f, 9.0f));
    ASSERT_EQ(big, balls.bigBall);
    ExpectNear(balls.smallBall->GetTransform().Position(), BallManager::kSmallSprayPoint);
    ExpectNear(big->GetTransform().Position(), BallManager::kBigSprayPoint);
    // A ball type of -1 stands for a plain ball without a sign.
    EXPECT_EQ(big->GetComponent<BigBall>()->ballType, -1);

    mEngine->RunFrame(0.02f);
    // Force times time over mass: -200 * 0.02 / 1 gives -4 for the small ball, and 600 * 0.02 / 3
    // gives 4 for the big one. The masses come from the fixture's prefabs.
    EXPECT_NEAR(balls.smallBall->GetComponent<engine::RigidBody>()->Velocity().x, -200.0f * 0.02f / 1.0f,
                0.05f);
    EXPECT_NEAR(big->GetComponent<engine::RigidBody>()->Velocity().x, 600.0f * 0.02f / 3.0f, 0.05f);

    // A manual big ball stands where it is asked to, unpushed.
    const engine::Handle<engine::SceneObject> manual =
        balls.CreateBigBall(Emun::BigBallDropType::MANUAL, engine::Vector3(-1.9f, 0.045f, 6.0f));
    ExpectNear(manual->GetTransform().Position(), {-1.9f, 0.045f, 6.0f});
    ASSERT_EQ(GameData::bigBallList.size(), 2u);
    ASSERT_EQ(GameData::smallBallList.size(), 1u);
}

TEST_F(BallManagerTest, ASprayedBigBallBecomesAZodiacBallOnlyWhileOneIsOwed) {
    GiveSignMaterials();
    BallManager& balls = MakeBallManager();
    // One entry means one sign ball is owed. The first spray uses it up, so the second finds the
    // list empty and gives a plain ball.
    GameData::audoZodiacBallList = {1};

    const engine::Handle<engine::SceneObject> zodiac = balls.CreateBigBall(Emun::BigBallDropType::AUT0, {});
    const BigBall* sign = zodiac->GetComponent<BigBall>();
    // The test does not fix which sign comes out, only its range. These are assertions that stop
    // the test, because the type is used as an index into the materials below.
    ASSERT_GE(sign->ballType, 0);
    ASSERT_LT(sign->ballType, 12);
    EXPECT_EQ(zodiac->GetComponent<engine::MeshRenderer>()->GetMaterial(),
              ConfigData::Instance().zodiacMaterials[sign->ballType]);
    EXPECT_TRUE(GameData::audoZodiacBallList.empty());

    const engine::Handle<engine::SceneObject> plain = balls.CreateBigBall(Emun::BigBallDropType::AUT0, {});
    EXPECT_EQ(plain->GetComponent<BigBall>()->ballType, -1);
}

TEST_F(BallManagerTest, ASmallBallThatFallsToTheGroundGoesBackToThePoolAndABigBallIsOnlyUnlisted) {
    BallManager& balls = MakeBallManager();
    // The box is 1 high and centred at y = -1, so its top lies at y = -0.5, below both balls.
    Volume("ground", {0.0f, -1.0f, 3.0f}, {20.0f, 1.0f, 20.0f});
    balls.CreateSmallBall(Emun::SmallBallDropType::MANUAL);
    const engine::Handle<engine::SceneObject> small = balls.smallBall;
    const engine::Handle<engine::SceneObject> big =
        balls.CreateBigBall(Emun::BigBallDropType::MANUAL, {0, 2, 3});
    ASSERT_EQ(balls.smallBallObjectPool->pool.size(), 49u);

    // Long enough for both: the big ball starts at y = 2 with radius 0.2, so it touches the box
    // after falling 2.3, in about 0.7 s.
    RunFor(2.0);
    EXPECT_TRUE(GameData::smallBallList.empty());
    EXPECT_FALSE(small->ActiveSelf());
    ASSERT_EQ(balls.smallBallObjectPool->pool.size(), 50u);
    // Being at the back, this same object would be the next small ball dropped.
    EXPECT_EQ(balls.smallBallObjectPool->pool.back(), small);

    EXPECT_TRUE(GameData::bigBallList.empty());
    EXPECT_TRUE(big->ActiveSelf());
    // The pool built with five stays at four: the big ball left the list but was neither switched
    // off nor returned.
    EXPECT_EQ(balls.bigBallObjectPool->pool.size(), 4u);
}

} // namespace
