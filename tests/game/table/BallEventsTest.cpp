/*
 * Drives small and big balls through the tagged volumes of the table and checks what each contact
 * sets off. Most tests call CollisionState directly; a few let a ball fall through real physics.
 * Small balls raise events, which recorders catch in place of the real owners, and switch box
 * lights. Big balls either add to the zodiac collection or start a timed chain that launches balls
 * at the wheel and moves the camera. Much of the state is static in GameData and Velmoor, so tests
 * set or clear the lists they depend on.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/ZodiacData.h"
#include "game/table/BallManager.h"
#include "game/table/BigBall.h"
#include "game/table/EffectManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/EventMgr.h"
#include "game/table/KestalInputController.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/PlayLog.h"
#include "game/table/SmallBall.h"
#include "game/table/Velmoor.h"
#include "tests/game/table/BallTableFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Takes the place of an event's owner: notes the first integer of each call.
struct EventRecorder {
    // An event raised without arguments is noted as -1, so it still leaves a trace; this is how
    // slot spins show up.
    void On(const EventMgr::Param& param) {
        args.push_back(param.empty() ? -1 : EventMgr::FirstInt(param, 0));
    }
    std::vector<int> args;
};

// Puts one small ball on a table whose three box events end in recorders. The lights are created
// before the EffectManager and the first frame, so they exist by the time the effects need them.
class SmallBallEventsTest : public BallTableFixture {
protected:
    SmallBallEventsTest() {
        Velmoor::eventManager.Register(EventKey::AutoSpraySmallBall, EventMgr(&mSmall, &EventRecorder::On));
        Velmoor::eventManager.Register(EventKey::AutoSprayBigBall, EventMgr(&mBig, &EventRecorder::On));
        Velmoor::eventManager.Register(EventKey::SlotsTrigger, EventMgr(&mSlots, &EventRecorder::On));
        mBall = mEngine->CreateObject("smallball")->AddComponent<SmallBall>();
        // The box lights, and the effects that switch them.
        for (size_t i = 0; i < Velmoor::boxTable.Count(); ++i) {
            mLights.push_back(mEngine->CreateObject("EF_dengpai" + std::to_string(i)));
        }
        engine::SceneObject* root = mEngine->CreateObject("Velmoor");
        Velmoor::effectManager = root->AddComponent<EffectManager>();
        mNumbers = root->AddComponent<ModelNumberManager>();
        Velmoor::modelNumberManager = mNumbers;
        mEngine->RunFrame(kFrame);
    }

    /// The index of the one box light that is on, -1 for none, -2 for several.
    int LightOn() const {
        int on = -1;
        for (size_t i = 0; i < mLights.size(); ++i) {
            if (mLights[i]->ActiveSelf()) {
                // A second active light turns the index into -2, and further ones keep it there,
                // because -2 is not -1 either. Lights 1 and 3 on give 1, then -2.
                on = on == -1 ? static_cast<int>(i) : -2;
            }
        }
        return on;
    }

    EventRecorder mSmall;
    EventRecorder mBig;
    EventRecorder mSlots;
    SmallBall* mBall = nullptr;
    std::vector<engine::SceneObject*> mLights;
    ModelNumberManager* mNumbers = nullptr;
};

// Every box of the shipped table, in and out of party time, and tags that are no box's.
TEST_F(SmallBallEventsTest, EachBoxRaisesItsEventWithItsCount) {
    // Expected values are derived from each box's row, so a change to the shipped table needs no
    // change here.
    struct Case {
        std::string tag;
        bool partyTime;
        int smallSprays; // argument of event 1000, or -2 for none raised
        int bigSprays;   // argument of event 1001, or -2
        int slotSpins;   // times event 1002 is raised (with an empty argument array)
        int light;       // the box light switched on, -1 for none
    };
    std::vector<Case> cases;
    // One tally per counter. Every box is passed twice, once in and once out of party time, so
    // each counter ends at 2; the tags that are no box's add nothing.
    std::vector<int> hits(Velmoor::boxTable.Count());
    for (const bool partyTime : {false, true}) {
        for (const BoxTable::Box& box : Velmoor::boxTable.Boxes()) {
            Case c{box.tag, partyTime, -2, -2, 0, box.light};
            switch (box.kind) {
            case BoxTable::Kind::SmallSpray:
                c.smallSprays = box.amount; // the spray's owner doubles it in party time, not the ball
                break;
            case BoxTable::Kind::BigSpray:
                // The ball doubles a big spray itself: an amount of 1 is raised as 1, or as 2 in
                // party time.
                c.bigSprays = partyTime ? 2 * box.amount : box.amount;
                break;
            case BoxTable::Kind::Slots:
                // The amount is how often the event is raised, not an argument passed with it.
                c.slotSpins = box.amount;
                break;
            }
            cases.push_back(c);
            hits[static_cast<size_t>(box.counter)] += 1;
        }
    }
    for (const char* other : {"box", "ground", "effectiveArea", ""}) {
        cases.push_back({other, false, -2, -2, 0, -1});
    }
    ASSERT_GE(Velmoor::boxTable.Count(), 1u);
    // PlayLog is shared by the whole process, so passes tallied by earlier tests must go before
    // the comparison with hits.
    PlayLog::Instance().Reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.partyTime ? " in party time" : ""));
        mSmall.args.clear();
        mBig.args.clear();
        mSlots.args.clear();
        for (engine::SceneObject* light : mLights) {
            // A light left on by the previous case would make LightOn report the wrong index or
            // -2.
            light->SetActive(false);
        }
        // One ball serves all cases, so each starts with it active whatever the previous tag did
        // to it.
        mBall->Object().SetActive(true);
        GameData::PartyTimeTigger = c.partyTime;
        mBall->CollisionState(Volume(c.tag));
        EXPECT_EQ(LightOn(), c.light);
        EXPECT_EQ(mSmall.args, c.smallSprays == -2 ? std::vector<int>{} : std::vector<int>{c.smallSprays});
        EXPECT_EQ(mBig.args, c.bigSprays == -2 ? std::vector<int>{} : std::vector<int>{c.bigSprays});
        // The count constructor gives one -1 per raised spin, and an empty list for boxes that
        // raise none.
        EXPECT_EQ(mSlots.args, std::vector<int>(static_cast<size_t>(c.slotSpins), -1));
    }
    // The session tally counts each pass by its box's counter.
    EXPECT_EQ(PlayLog::Instance().Counts().boxHits, hits);
    PlayLog::Instance().Reset();
}

TEST_F(SmallBallEventsTest, TheScoringAreaRaisesTheSuperBonusAndTheBallIsNoLongerSaved) {
    // Starts from a known bonus: the two passes below add 4 in all, and the settings must hold the
    // same 1004.
    mNumbers->SuperBounsCount(1000);
    GameData::smallBallList = {mBall};
    mBall->CollisionState(Volume("effectiveArea"));
    mBall->CollisionState(Volume("effectiveArea"));
    EXPECT_EQ(mNumbers->SuperBounsCount(), 1004);
    EXPECT_EQ(mEngine->Settings().GetInt("SuperBouns"), 1004);
    // It falls on to the ground, but a save from now on leaves it out: restored, it would score again.
    EXPECT_TRUE(GameData::smallBallList.empty());
    EXPECT_TRUE(mBall->Object().ActiveSelf());
}

TEST_F(SmallBallEventsTest, ARestoredBallDoesNotCountTheVolumeItLayInAtTheSaveButCountsTheNextOne) {
    // Killed while a ball was passing the slot box, the game restores it inside the box: its spin was
    // raised before the save. Falling on, it passes a second box and reaches the ground.
    mBall->Object().AddComponent<engine::SphereCollider>()->SetRadius(0.12f);
    mBall->Object().AddComponent<engine::RigidBody>();
    mBall->Object().GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    GameData::smallBallList = {mBall};
    // Has to come before physics runs, because the mark makes the ball skip the volume it already
    // lies in. Without it the box4 contact would raise a spin.
    mBall->MarkRestored();
    Volume("box4", {0.0f, 2.0f, 0.0f}, {1.0f, 0.3f, 1.0f});
    Volume("box1", {0.0f, 1.0f, 0.0f}, {1.0f, 0.1f, 1.0f});
    Volume("ground", {0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 1.0f});
    // Long enough to meet box4 but not yet to be done falling; box1 and the ground are checked
    // after the next second.
    RunFor(0.2);
    EXPECT_TRUE(mSlots.args.empty()) << "the spin is not raised twice";
    RunFor(1.0);
    EXPECT_EQ(mSmall.args.size(), 1u) << "the next box counts";
    EXPECT_TRUE(GameData::smallBallList.empty()) << "the ground takes it out of play";
}

TEST_F(SmallBallEventsTest, AFallingBallRaisesTheEventOfTheBoxItPassesThrough) {
    // Real physics: the ball drops through a thin box volume on its way down.
    mBall->Object().AddComponent<engine::SphereCollider>()->SetRadius(0.12f);
    mBall->Object().AddComponent<engine::RigidBody>();
    mBall->Object().GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    const std::vector<BoxTable::Box>& boxes = Velmoor::boxTable.Boxes();
    // Looks the slot box up by kind, so the test does not depend on its tag or place on the shelf.
    const auto slots = std::find_if(boxes.begin(), boxes.end(), [](const BoxTable::Box& box) {
        return box.kind == BoxTable::Kind::Slots;
    });
    // Without a slot box the iterator is the end and must not be dereferenced below.
    ASSERT_NE(slots, boxes.end());
    Volume(slots->tag, {0.0f, 1.0f, 0.0f}, {1.0f, 0.1f, 1.0f});
    RunFor(1.0);
    // The ball stays in the volume for more than an instant, yet the exact list allows only one
    // pass.
    EXPECT_EQ(mSlots.args, std::vector<int>(static_cast<size_t>(slots->amount), -1));
}

// Sets up the camera, its input controller and a ball manager, which the wheel launch works with.
// WhellCreateBigBall and WhellHaveBigBall are static, and entries left by another test would count
// as launches or landings still owed, so they are emptied before the first frame.
class BigBallTest : public BallTableFixture {
protected:
    BigBallTest() {
        mCamera = mEngine->CreateObject("Main Camera");
        mCamera->GetTransform().SetPosition(
            {0.0f, KestalInputController::kViewY, KestalInputController::kViewZ});
        mInput = mEngine->CreateObject("Velmoor")->AddComponent<KestalInputController>();
        Velmoor::kestalInputController = mInput;
        MakeBallManager();
        GameData::WhellCreateBigBall.clear();
        GameData::WhellHaveBigBall.clear();
        mEngine->RunFrame(kFrame);
    }

    // Built without the prefab, for tests that call CollisionState themselves. The ground test
    // uses the prefab because it checks the body and colliders.
    BigBall* PlainBall() { return mEngine->CreateObject("bigball")->AddComponent<BigBall>(); }

    engine::SceneObject* mCamera = nullptr;
    KestalInputController* mInput = nullptr;
};

TEST_F(BigBallTest, AZodiacBallOfACompleteSignKeepsItsCountButSetsTheRedDotAndRecomputesTheTotal) {
    // A reference into the singleton, so the loop below changes the points that the balls read.
    // The copy in savedPoints is written back at the end.
    auto& points = ZodiacData::Instance().zodaicPointDictionary;
    const auto savedPoints = points;
    for (const std::string& name : GameConstData::ZodiacNameList) {
        points[name] = 3;
    }
    // Sign 4 is already at its full 3, sign 7 is one short at 2, and the list adds up to 1 + 3 + 2
    // = 6.
    GameData::zodiacCollectList = {0, 1, 0, 0, 3, 0, 0, 2, 0, 0, 0, 0};
    GameData::redTipsList.assign(12, 0);
    // Deliberately not 6, so that the total checked below can only come from a recount of the
    // list.
    GameData::zodiacBallCount = 0;

    BigBall* leo = PlainBall();
    // ballType is the index of the sign in zodiacCollectList, so this ball belongs to entry 4.
    leo->ballType = 4;
    leo->CollisionState(Volume("effectiveArea"));
    EXPECT_EQ(GameData::zodiacCollectList[4], 3);
    EXPECT_EQ(GameData::redTipsList[4], 1);
    EXPECT_EQ(GameData::zodiacBallCount, 6);
    EXPECT_EQ(GameData::zodiacCollectDictionary[GameConstData::ZodiacNameList[4]], 3);
    EXPECT_EQ(mEngine->Settings().GetString("zodiacCollectList"), "0,1,0,0,3,0,0,2,0,0,0,0");

    // A sign still short of its full count gains one point.
    BigBall* other = PlainBall();
    other->ballType = 7;
    other->CollisionState(Volume("effectiveArea"));
    EXPECT_EQ(GameData::zodiacCollectList[7], 3);
    // Sign 7 rose from 2 to 3, which takes the total from 6 to 7.
    EXPECT_EQ(GameData::zodiacBallCount, 7);
    EXPECT_EQ(mEngine->Settings().GetString("zodiacCollectList"), "0,1,0,0,3,0,0,3,0,0,0,0");
    EXPECT_TRUE(GameData::WhellCreateBigBall.empty());
    points = savedPoints;
}

TEST_F(BigBallTest, AScoredBallIsNoLongerSavedSoARestartCannotCountItAgain) {
    BigBall* scored = PlainBall();
    GameData::bigBallList.emplace_back(scored);
    // Taken while the ball is listed. Scoring removes it and adds its wheel ball, so the size must
    // come out unchanged.
    const size_t listed = GameData::bigBallList.size();
    scored->CollisionState(Volume("effectiveArea"));
    // The wheel ball it launched is listed; the scored ball, still falling, is not.
    ASSERT_EQ(GameData::bigBallList.size(), listed);
    ASSERT_TRUE(scored->bigBall);
    EXPECT_EQ(&GameData::bigBallList.back().Get()->Object(), scored->bigBall.Get());
    EXPECT_TRUE(std::none_of(GameData::bigBallList.begin(), GameData::bigBallList.end(),
                             [scored](const engine::Handle<BigBall>& ball) { return ball.Get() == scored; }));
    EXPECT_TRUE(scored->Object().ActiveSelf());
}

// Follows the whole chain on a running clock: the launches lie 1.7 s apart, and each ball is
// pushed about 0.7 s after its launch. The checks stand just before and just after each of these
// moments, so the RunFor values build on one another.
TEST_F(BigBallTest, TwoPlainBallsScoringLaunchTwoWheelBallsOnePointSevenSecondsApart) {
    BigBall* first = PlainBall();
    BigBall* second = PlainBall();
    const size_t listed = GameData::bigBallList.size();
    first->CollisionState(Volume("effectiveArea"));
    second->CollisionState(Volume("effectiveArea"));

    // The first launch is at once, the camera heads for the wheel by itself.
    EXPECT_EQ(GameData::WhellCreateBigBall.size(), 2u);
    EXPECT_EQ(GameData::WhellHaveBigBall.size(), 2u);
    // Both balls have scored, but only one wheel ball exists so far; the second launch is still
    // owed.
    ASSERT_EQ(GameData::bigBallList.size(), listed + 1);
    // Kept as a handle because first->bigBall is overwritten by the second launch.
    const engine::Handle<engine::SceneObject> wheelBall1 = first->bigBall;
    ASSERT_TRUE(wheelBall1);
    EXPECT_NEAR(wheelBall1->GetTransform().Position().x, -1.9f, 1e-4f);
    EXPECT_TRUE(mInput->ifAutoMove);
    EXPECT_TRUE(mInput->ifMoveLeft);
    // The first ball's chain runs both launches, so the second ball never gets a wheel ball of its
    // own here.
    EXPECT_FALSE(second->bigBall);

    RunFor(0.65);
    EXPECT_EQ(GameData::WhellCreateBigBall.size(), 2u);
    RunFor(0.1); // 0.75 s: pushed towards the wheel
    // An entry leaves WhellCreateBigBall at the push, not at the launch, which is why the size was
    // still 2 at 0.65 s.
    EXPECT_EQ(GameData::WhellCreateBigBall.size(), 1u);
    const float vx = wheelBall1->GetComponent<engine::RigidBody>()->Velocity().x;
    // The two bounds work out at about -4.17 and -10.5; negative x points to the wheel.
    EXPECT_LT(vx, -700.0f * 0.02f / 3.0f + 0.5f);
    EXPECT_GT(vx, -1500.0f * 0.02f / 3.0f - 0.5f);

    RunFor(0.9); // 1.65 s: the second is not there yet
    EXPECT_EQ(first->bigBall, wheelBall1);
    RunFor(0.1); // 1.75 s
    ASSERT_NE(first->bigBall, wheelBall1);
    const engine::Handle<engine::SceneObject> wheelBall2 = first->bigBall;
    EXPECT_EQ(GameData::bigBallList.size(), listed + 2);
    // Launched between 1.65 and 1.75 s, the second ball has also had its push by now, which
    // empties the list.
    RunFor(0.7); // 2.45 s
    EXPECT_TRUE(GameData::WhellCreateBigBall.empty());
    EXPECT_LT(wheelBall2->GetComponent<engine::RigidBody>()->Velocity().x, -3.0f);
    // Longer than the 1.7 s between launches, so an extra one would have shown up.
    RunFor(2.0);
    EXPECT_EQ(GameData::bigBallList.size(), listed + 2); // no third launch
    EXPECT_LT(mCamera->GetTransform().Position().x, KestalInputController::kRightViewX);

    // Landing: the camera goes back 1 s after the last owed wheel ball has landed.
    BigBall* landed1 = wheelBall1->GetComponent<BigBall>();
    BigBall* landed2 = wheelBall2->GetComponent<BigBall>();
    // The number at the end of the tag becomes curIndex. The catcher volume below then counts the
    // ball as landed and takes one entry off WhellHaveBigBall.
    landed1->CollisionState(Volume("collider_award2"));
    EXPECT_EQ(landed1->curIndex, 2);
    landed1->CollisionState(Volume("bigBallIntoAward"));
    EXPECT_EQ(GameData::WhellHaveBigBall.size(), 1u);
    // More than the 1 s delay, yet the camera must stay because the second ball has not landed.
    RunFor(1.5);
    EXPECT_FALSE(mInput->ifAutoMove);
    landed2->CollisionState(Volume("collider_award0"));
    landed2->CollisionState(Volume("bigBallIntoAward"));
    EXPECT_TRUE(GameData::WhellHaveBigBall.empty());
    // Together with the next step this brackets the delay: nothing at 0.95 s, moving at 1.05 s.
    RunFor(0.95);
    EXPECT_FALSE(mInput->ifAutoMove);
    RunFor(0.1);
    EXPECT_TRUE(mInput->ifAutoMove);
    // Moving by itself but not left, so the camera is on its way back from the wheel.
    EXPECT_FALSE(mInput->ifMoveLeft);
}

TEST_F(BigBallTest, ABallThatReachesTheGroundLeavesThePhysicsButItsWheelLaunchGoesOn) {
    // The prefab brings the body and colliders that the ground contact has to switch off.
    engine::SceneObject* object = mEngine->InstantiatePrefab("bigball");
    ASSERT_NE(object, nullptr);
    BigBall* ball = object->AddComponent<BigBall>();
    GameData::bigBallList.emplace_back(ball);
    auto* body = object->GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);

    ball->CollisionState(Volume("effectiveArea"));
    ball->CollisionState(Volume("effectiveArea")); // a second launch owed, run by the same chain
    ball->CollisionState(Volume("ground"));
    EXPECT_TRUE(std::none_of(GameData::bigBallList.begin(), GameData::bigBallList.end(),
                             [&](const engine::Handle<BigBall>& b) { return b.Get() == ball; }));
    EXPECT_FALSE(body->Enabled());
    for (const engine::Collider* collider : object->GetComponents<engine::Collider>()) {
        EXPECT_FALSE(collider->Enabled());
    }
    // The object must stay active although its physics is off, because the launch chain belongs to
    // this ball and still owes a wheel ball.
    EXPECT_TRUE(object->ActiveInHierarchy());

    const engine::Handle<engine::SceneObject> firstWheelBall = ball->bigBall;
    // Just past the 1.7 s between launches; the 0.7 s after it reach 2.5 s and cover the second
    // push.
    RunFor(1.8);
    EXPECT_NE(ball->bigBall, firstWheelBall) << "the chain launched the second wheel ball";
    RunFor(0.7);
    EXPECT_TRUE(GameData::WhellCreateBigBall.empty());
}

TEST_F(BigBallTest, AWheelBallReachingTheCatcherWithoutPassingABoxPaysNothing) {
    GameData::wheelColorList = {0, 1, 2, 0, 1, 2};
    // One landing is owed, so the test can see that this ball settles it.
    GameData::WhellHaveBigBall = {1};
    BigBall* ball = PlainBall();
    testsupport::LogCapture log;
    // No collider_award volume came first, so the ball has no box to be paid for, and the wheel
    // colours must stay as they were.
    ball->CollisionState(Volume("bigBallIntoAward"));
    EXPECT_EQ(GameData::wheelColorList, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(ball->curAwardType, -1);
    EXPECT_TRUE(log.Contains("without passing a wheel box"));
    // The ball still counts as landed; an entry left behind would keep the camera at the wheel.
    EXPECT_TRUE(GameData::WhellHaveBigBall.empty());
}

} // namespace
