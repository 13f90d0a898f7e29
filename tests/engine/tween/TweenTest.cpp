/*
 * Runs tweens on a real engine, stepping its clock frame by frame, and compares the transforms and
 * plain floats they drive with values worked out by hand. The Tweens functions hand back a Tween
 * for chaining settings or for later control, and a started tween moves nothing until frames run
 * or it is completed by hand. Known frame lengths make halfway values as predictable as end
 * values, so the tests check both, along with completion counts and tweens still active. Callbacks
 * capture locals by reference, so those locals must outlive the frames that use them.
 */
#include "engine/tween/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Seconds per frame: ten frames span a one-second tween and five bring it to half time.
constexpr float kFrame = 0.1f;

// Compares axis by axis, so a failure names the component that is off. Checks that demand an exact
// landing use EXPECT_EQ instead.
void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Angle(a, b);
}

// Gives each test its own engine with one object in it. Members are initialised in the order of
// declaration and each one uses the one before it, so they must not be reordered. The transform
// reference is good only while the object lives.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* object = engine.CreateObject("object");
    Transform& transform = object->GetTransform();
};

} // namespace

TEST_F(TweenTest, TransformTweensReachTheirTargetsWithTheDefaultEase) {
    SceneObject* child = engine.CreateObject("child", object);
    object->GetTransform().SetPosition({10, 0, 0});
    child->GetTransform().SetLocalPosition({0, 1, 0});

    // Five tweens run side by side on a parent and its child. The child is checked in local space,
    // which keeps the parent's own move and stretch out of its numbers.
    Tweens::Move(transform, {12, 4, -2}, 1.0f);
    Tweens::MoveLocalX(child->GetTransform(), 3.0f, 1.0f);
    Tweens::Scale(child->GetTransform(), 2.0f, 1.0f);
    Tweens::ScaleY(transform, 5.0f, 1.0f);
    Tweens::RotateLocal(child->GetTransform(), {0, 90, 0}, 1.0f);

    // Nothing moves before the first tween step.
    ExpectVector(transform.Position(), {10, 0, 0});

    engine.RunFrames(5, kFrame);
    // Out-quad has covered three quarters of the way at half time.
    ExpectVector(transform.Position(), {11.5f, 3.0f, -1.5f});
    // Only x is tweened: 3 * 0.75 = 2.25, while y keeps its starting 1.
    ExpectVector(child->GetTransform().LocalPosition(), {2.25f, 1, 0});

    engine.RunFrames(5, kFrame);
    // The comparison is exact on purpose: the last step has to land on the target itself, not on
    // an eased value near it.
    EXPECT_EQ(transform.Position(), Vector3(12, 4, -2));
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(3, 1, 0));
    EXPECT_EQ(child->GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 5, 1));
    EXPECT_LT(AngleBetween(child->GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(engine.Service<TweenRunner>().ActiveCount(), 0u);
}

// From yaw 10 to 350 the short way is 20 degrees backwards, so halfway is 10 - 10 = 0. The long
// way is 340 degrees forwards, so halfway is 10 + 170 = 180. Both end in the same rotation, and
// only the halfway check tells the modes apart.
TEST_F(TweenTest, FastRotationTakesTheShortWayAndBeyond360TheLongOne) {
    struct Case {
        RotateMode mode;
        float halfwayYaw;
    };
    for (Case c : {Case{RotateMode::Fast, 0.0f}, Case{RotateMode::FastBeyond360, 180.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case needs yaw 10 again, because the one before left the object at 350.
        transform.SetEulerAngles({0, 10, 0});
        Tweens::Rotate(transform, {0, 350, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
        engine.RunFrames(5, kFrame);
        EXPECT_LT(AngleBetween(transform.Rotation(), Quaternion::Euler(0, c.halfwayYaw, 0)), 1e-2f);
        engine.RunFrames(5, kFrame);
        EXPECT_LT(AngleBetween(transform.Rotation(), Quaternion::Euler(0, 350, 0)), 1e-3f);
    }
}

TEST_F(TweenTest, OpeningCameraMoveEndsInPlaceAndCallsBackOnce) {
    transform.SetPosition({-4.02f, 3.91f, 12.78f});
    transform.SetEulerAngles({7.88f, -188.7f, 0});
    int completed = 0;
    double completedAt = 0.0;
    Tweens::Move(transform, {0, 3.91f, 12.33f}, 2.0f);
    Tweens::Rotate(transform, {7.88f, -180, 0}, 2.0f).OnComplete([&] {
        ++completed;
        completedAt = engine.GetClock().GameTime();
    });

    engine.RunFrames(10, kFrame);
    // Halfway in time the out-quad turn has covered three quarters of its 8.7 degrees.
    EXPECT_NEAR(AngleBetween(transform.Rotation(), Quaternion::Euler(7.88f, -188.7f, 0)), 0.75f * 8.7f,
                0.05f);
    EXPECT_EQ(completed, 0);

    // Twenty more frames reach 3 seconds, one second past the end, so a callback repeated on later
    // frames would push the count above one.
    engine.RunFrames(20, kFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, 2.0, 1e-6);
    ExpectVector(transform.Position(), {0, 3.91f, 12.33f});
    EXPECT_LT(AngleBetween(transform.Rotation(), Quaternion::Euler(7.88f, -180, 0)), 1e-3f);
}

// Each incremental loop carries on from where the last one ended: two turns of 360 sweep 720
// degrees and end at 0, two of 90 sweep 180 and end at 180. The final rotation cannot show whether
// the full turns happened, so the movement of each frame is added up.
TEST_F(TweenTest, IncrementalLoopsOfAReelKeepTurningOnward) {
    struct Case {
        float turn;
        float swept;
        float endX;
    };
    for (Case c : {Case{360, 720, 0}, Case{90, 180, 180}}) {
        SCOPED_TRACE(c.turn);
        transform.SetLocalRotation(Quaternion::Identity());
        Tween spin = Tweens::RotateLocal(transform, {c.turn, 0, 0}, 1.0f, RotateMode::FastBeyond360)
                         .SetRelative()
                         .SetEase(Ease::Linear)
                         .SetLoops(2, LoopType::Incremental);
        float swept = 0.0f;
        Quaternion last = transform.LocalRotation();
        // Forty frames of 0.05 s are the two seconds that both loops last, and the limit keeps a
        // tween that never ends from hanging the test.
        for (int i = 0; i < 40 && spin.IsActive(); ++i) {
            engine.RunFrame(0.05f);
            // The angle between two rotations never exceeds 180 degrees, so the steps must stay
            // small. Here the largest is 360 / 20 = 18 degrees.
            swept += AngleBetween(last, transform.LocalRotation());
            last = transform.LocalRotation();
        }
        EXPECT_FALSE(spin.IsActive());
        EXPECT_NEAR(swept, c.swept, 0.05f);
        EXPECT_LT(AngleBetween(transform.LocalRotation(), Quaternion::Euler(c.endX, 0, 0)), 1e-2f);
    }
}

TEST_F(TweenTest, LoopsCallOnCompleteOnceAtTheEnd) {
    struct Sample {
        int frames;
        float value;
    };
    struct Case {
        LoopType type;
        std::vector<Sample> samples; // after 0.5, 1.2, 1.5 and 2.0 s
    };
    // Frame counts run on from the previous sample. At 1.2 s the second loop is 0.2 in: Restart
    // shows 0.2, Yoyo is on its way back at 1 - 0.2 = 0.8, and Incremental builds on the first
    // loop's end for 1.2.
    const Case cases[] = {
        {LoopType::Restart, {{5, 0.5f}, {7, 0.2f}, {3, 0.5f}, {5, 1.0f}}},
        {LoopType::Yoyo, {{5, 0.5f}, {7, 0.8f}, {3, 0.5f}, {5, 0.0f}}},
        {LoopType::Incremental, {{5, 0.5f}, {7, 1.2f}, {3, 1.5f}, {5, 2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float value = 0.0f;
        int completed = 0;
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completed; });
        for (const Sample& sample : c.samples) {
            // The second sample crosses the end of the first loop at 1.0 s, so this check, made
            // before the third, catches a callback fired per loop.
            EXPECT_EQ(completed, 0);
            engine.RunFrames(sample.frames, kFrame);
            EXPECT_NEAR(value, sample.value, 1e-5f);
        }
        EXPECT_EQ(completed, 1);
        engine.RunFrames(10, kFrame);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    Tween move = Tweens::MoveX(transform, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    engine.RunFrames(3, kFrame);
    // Moved by other code during the delay: the tween starts from there.
    transform.SetPosition({4, 0, 0});
    // These two frames bring the total to the 0.5 s of delay, so x must still be the 4 set above.
    engine.RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(transform.Position().x, 4.0f);
    engine.RunFrames(5, kFrame);
    // Halfway from 4 to 10 is 7. A start read when the tween was created would have given 5.
    EXPECT_NEAR(transform.Position().x, 7.0f, 1e-4f);
    engine.RunFrames(5, kFrame);
    EXPECT_EQ(transform.Position().x, 10.0f);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, PunchesAndShakesEndExactlyWhereTheyStarted) {
    transform.SetLocalPosition({1, 2, 3});
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalRotation(Quaternion::Euler(10, 20, 30));
    // Both values are read back from the transform rather than written out again, because the
    // comparisons at the end are exact.
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();

    Tweens::PunchScale(transform, {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1.0f);
    Tweens::PunchPosition(transform, {0, 8, 0}, 0.2f, 14, 1.0f);
    // With incremental loops, an offset left over from the first shake would be carried into the
    // second and show up in the final rotation.
    Tween shake =
        Tweens::ShakeRotation(transform, 0.1f, {7, 0, 0}, 1, 180.0f, true).SetLoops(2, LoopType::Incremental);

    float widestScale = 1.0f;
    float widestTurn = 0.0f;
    // Thirty frames of 0.02 s make 0.6 s, enough for the longest tween of 0.5 s. The peaks are
    // recorded on the way, since an end state equal to the start cannot prove that anything moved.
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame(0.02f);
        widestScale = std::fmax(widestScale, transform.LocalScale().x);
        widestTurn = std::fmax(widestTurn, AngleBetween(rotation, transform.LocalRotation()));
    }
    EXPECT_GT(widestScale, 1.3f);
    EXPECT_GT(widestTurn, 3.0f);
    EXPECT_LE(widestTurn, 7.0f + 1e-3f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(transform.LocalPosition(), position);
    EXPECT_EQ(transform.LocalRotation(), rotation);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween plain =
        Tweens::MoveX(transform, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tween completing = Tweens::ScaleX(transform, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    // Not started yet (still in its delay): completing it reads its start then and lands on the end.
    Tween waiting = Tweens::MoveY(transform, 5.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completed; });
    engine.RunFrames(5, kFrame);

    // Half a second of the linear move has brought x to 5. A plain kill leaves it there and skips
    // the callback.
    plain.Kill();
    EXPECT_FALSE(plain.IsActive());
    EXPECT_EQ(completed, 0);
    completing.Kill(true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transform.LocalScale().x, 3.0f);
    waiting.Complete();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(transform.Position().y, 5.0f);

    engine.RunFrames(10, kFrame);
    // Another second has passed and x is still 5, so the killed tween no longer writes.
    EXPECT_NEAR(transform.Position().x, 5.0f, 1e-4f);
    EXPECT_EQ(completed, 2);
    // A dead handle ignores everything.
    plain.Kill(true);
    // Settings chained onto the dead handle must neither revive the tween nor fire the new
    // callback.
    plain.SetLoops(3).OnComplete([&] { ++completed; });
    EXPECT_EQ(completed, 2);
}

// Both tweens write x in each step and the later one writes last. The start it reads matters: from
// 1 the halfway value is -4.5, from 0 it would be -5.
TEST_F(TweenTest, LaterTweenOfTheSameValueWins) {
    Tweens::MoveX(transform, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveX(transform, -10.0f, 1.0f).SetEase(Ease::Linear);
    engine.RunFrames(5, kFrame);
    // In the first step the second tween read its start after the first had moved x to 1.
    EXPECT_NEAR(transform.Position().x, 1.0f - 11.0f * 0.5f, 1e-4f);
    engine.RunFrames(5, kFrame);
    EXPECT_EQ(transform.Position().x, -10.0f);
}

TEST_F(TweenTest, KillAllKillsOnlyTheObjectsTweens) {
    SceneObject* other = engine.CreateObject("other");
    int completed = 0;
    Tweens::MoveX(transform, 10.0f, 1.0f);
    Tweens::ScaleX(transform, 2.0f, 1.0f).OnComplete([&] { ++completed; });
    Tween survivor = Tweens::MoveX(other->GetTransform(), 10.0f, 1.0f);
    engine.RunFrames(2, kFrame);

    // KillAll returns how many tweens it ended. Both jump to their targets, but only the scale
    // tween has a callback, so the count below is one.
    EXPECT_EQ(Tweens::KillAll(*object, true), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transform.Position().x, 10.0f);
    EXPECT_EQ(Tweens::KillAll(*object), 0);
    EXPECT_TRUE(survivor.IsActive());
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsObject) {
    SceneObject* survivor = engine.CreateObject("survivor");
    float alpha = 1.0f;
    int completed = 0;
    Tween move = Tweens::MoveX(transform, 10.0f, 1.0f).OnComplete([&] { ++completed; });
    // This tween drives a plain float and has no object of its own. SetTarget is what ties its
    // life to the object.
    Tween fade = Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f)
                     .SetTarget(*object)
                     .OnComplete([&] { ++completed; });
    Tween other = Tweens::MoveX(survivor->GetTransform(), 10.0f, 1.0f).OnComplete([&] { ++completed; });
    engine.RunFrames(3, kFrame);

    // After this the test leaves object and transform alone, because both refer to what was
    // destroyed.
    engine.Destroy(object);
    engine.RunFrames(10, kFrame);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // The single completion belongs to the survivor's tween, which has had 13 frames for its one
    // second.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(survivor->GetTransform().Position().x, 10.0f);
    EXPECT_EQ(engine.Service<TweenRunner>().ActiveCount(), 0u);
}

TEST_F(TweenTest, PausedAndUnscaledTweensFollowTheirClocks) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    float paused = 0.0f;
    // The getter and setter refer to the caller's float, not to a copy, so the float has to
    // outlive the tween's steps.
    auto tweenOf = [](float& v) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
    };
    tweenOf(scaled).SetEase(Ease::Linear);
    tweenOf(unscaled).SetEase(Ease::Linear).SetUpdate(true);
    Tween pausing = tweenOf(paused).SetEase(Ease::Linear);
    pausing.Pause();
    EXPECT_FALSE(pausing.IsPlaying());

    // With game time stopped, only the tween set to SetUpdate(true) advances. The paused one would
    // stand still here on either clock, so its real test is the resumed half below.
    engine.GetClock().SetTimeScale(0.0f);
    engine.RunFrames(5, kFrame);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);

    engine.GetClock().SetTimeScale(1.0f);
    pausing.Play();
    engine.RunFrames(5, kFrame);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_NEAR(paused, 0.5f, 1e-5f);
}

TEST_F(TweenTest, TweenStartedFromOnCompleteRunsFromTheNextStep) {
    // A pulse that calls itself with the scales swapped, as the zodiac stars do.
    std::vector<double> turns;
    // The lambda calls itself, so it needs a named std::function to capture. It copies from and
    // to, which are gone by the time the tween completes, but refers to pingPong and turns, which
    // must stay alive while frames run.
    std::function<void(float, float)> pingPong = [&](float from, float to) {
        Tweens::Scale(transform, from, 0.4f).SetEase(Ease::Linear).OnComplete([&, from, to] {
            turns.push_back(engine.GetClock().GameTime());
            pingPong(to, from);
        });
    };
    transform.SetLocalScale({1.5f, 1.5f, 1.5f});
    pingPong(1.0f, 1.5f);
    engine.RunFrames(4, kFrame);
    EXPECT_EQ(transform.LocalScale().x, 1.0f);
    engine.RunFrames(2, kFrame);
    // Two steps into the second pulse: 1 + 0.5 * 0.5 = 1.25. Had the new tween also advanced in
    // the step that started it, the scale would be 1.375.
    EXPECT_NEAR(transform.LocalScale().x, 1.25f, 1e-5f);
    engine.RunFrames(6, kFrame);
    // Twelve frames are 1.2 s, exactly three pulses of 0.4 s, and the equal gaps show that no
    // frame is lost between them.
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NEAR(turns[1] - turns[0], 0.4, 1e-6);
    EXPECT_NEAR(turns[2] - turns[1], 0.4, 1e-6);
}
