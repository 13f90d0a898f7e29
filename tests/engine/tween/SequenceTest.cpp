/*
 * Plays tween sequences on an engine in steps of 0.05 s and checks transform values and callback
 * counts at chosen game times. The fixture holds the engine and one object whose transform the
 * tests animate. Append puts a part at the end of the timeline, Join sets it beside the part
 * before, and Insert places it at a given time. The tests also cover loops and the ways a sequence
 * can end: by finishing, by a kill, or with an object it animates.
 */
#include "engine/tween/Sequence.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 0.05f;

class SequenceTest : public ::testing::Test {
protected:
    /// Runs frames up to `seconds` of game time since the test began.
    void RunUntil(double seconds) {
        // Game time is a sum of many small steps, so the margin keeps a rounding error just below
        // the target from costing one frame too many.
        while (engine.GetClock().GameTime() < seconds - 1e-6) {
            engine.RunFrame(kFrame);
        }
    }

    // Has to come first, because the two members below are initialised from it.
    Engine engine;
    SceneObject* object = engine.CreateObject("object");
    Transform& transform = object->GetTransform();
};

} // namespace

TEST_F(SequenceTest, PartsRunAtTheirPlacesOnTheTimeline) {
    std::vector<double> calls;
    int completed = 0;
    auto now = [&] { return engine.GetClock().GameTime(); };
    Sequence sequence = Sequence::Create();
    // The timeline this builds: x from 0 to 1 s, y and z together from 1 to 1.5 s, scale from 0.5
    // to 1.5 s, a callback at 1.5 s, a pause, and the last callback at 2 s.
    sequence.Append(Tweens::MoveLocalX(transform, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalY(transform, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::MoveLocalZ(transform, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.5f, Tweens::ScaleX(transform, 2.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { calls.push_back(now()); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back(now()); });
    sequence.OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);

    RunUntil(0.5);
    EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(transform.LocalScale().x, 1.0f);
    RunUntil(1.0);
    EXPECT_EQ(transform.LocalPosition().x, 1.0f);
    // The scale part began at 0.5 s and is half done: 1 + 0.5 * (2 - 1) = 1.5.
    EXPECT_NEAR(transform.LocalScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(transform.LocalPosition().y, 0.0f, 1e-5f);
    RunUntil(1.25);
    EXPECT_NEAR(transform.LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(transform.LocalPosition().z, 1.0f, 1e-5f);
    RunUntil(1.5);
    EXPECT_EQ(transform.LocalPosition(), Vector3(1, 1, 2));
    EXPECT_EQ(transform.LocalScale().x, 2.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 1.5, 1e-6);
    EXPECT_EQ(completed, 0);
    RunUntil(2.5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[1], 2.0, 1e-6);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, LaterPartsStartFromWhereTheEarlierOnesLeftTheValue) {
    // A popup's opening: scale 0.4 -> 1.15 -> 0.97 -> 1.0, 0.2 s each.
    transform.SetLocalScale({0.4f, 0.4f, 0.4f});
    Sequence sequence = Sequence::Create();
    sequence.Append(Tweens::Scale(transform, 1.15f, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(transform, 0.97f, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(transform, 1.0f, 0.2f).SetEase(Ease::Linear));
    RunUntil(0.2);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.15f);
    RunUntil(0.3);
    // Half way through the second part: 1.15 - 0.5 * 0.18 = 1.06. Had that part taken its start
    // when the sequence was built, 0.4, the result would be 0.685.
    EXPECT_NEAR(transform.LocalScale().x, 1.06f, 1e-5f);
    // One long frame crosses the rest: every part still lands in order.
    engine.RunFrame(0.3f);
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 1, 1));
}

TEST_F(SequenceTest, RestartingLoopRewindsEveryPart) {
    Sequence sequence = Sequence::Create();
    sequence.Insert(0.0f, Tweens::MoveLocalX(transform, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(1.0f, Tweens::MoveLocalY(transform, 1.0f, 1.0f).SetEase(Ease::Linear));
    int completed = 0;
    sequence.SetLoops(2).OnComplete([&] { ++completed; });
    // One loop lasts 2 s, so this is 0.5 s into the second: x is half way again and the y part has
    // not begun.
    RunUntil(2.5);
    // The second loop put y back to its start at once, not when its part came up again.
    EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(transform.LocalPosition().y, 0.0f);
    RunUntil(4.0);
    EXPECT_EQ(transform.LocalPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, EndlessUpDownKeepsItsRange) {
    // Down by the offset at once, then up and down by twice the offset, without end.
    transform.SetLocalPosition({0, -1, 0});
    Sequence sequence = Sequence::Create();
    sequence.Append(Tweens::MoveLocalY(transform, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalY(transform, -1.0f, 0.5f).SetEase(Ease::Linear));
    sequence.SetLoops(-1);
    // One loop lasts 1 s, so 10.25 s is a quarter into the eleventh, half way up from -1 to 1,
    // which is 0. Any drift from loop to loop would have added up by now.
    RunUntil(10.25);
    EXPECT_NEAR(transform.LocalPosition().y, 0.0f, 1e-4f);
    RunUntil(10.5);
    EXPECT_NEAR(transform.LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_TRUE(sequence.IsPlaying());
    sequence.Kill();
    // An endless sequence has to be killed, and nothing of it, parts included, may stay active in
    // the runner.
    EXPECT_EQ(engine.Service<TweenRunner>().ActiveCount(), 0u);
}

TEST_F(SequenceTest, SequenceDiesWithAnyObjectItAnimates) {
    SceneObject* other = engine.CreateObject("other");
    int completed = 0;
    Sequence sequence = Sequence::Create();
    // The handle is kept so that the part can be watched after the sequence has taken it over.
    Tween part = Tweens::MoveLocalX(transform, 1.0f, 1.0f);
    sequence.Append(part).Join(Tweens::MoveLocalX(other->GetTransform(), 1.0f, 1.0f));
    sequence.OnComplete([&] { ++completed; });
    engine.RunFrames(4, kFrame);
    EXPECT_TRUE(part.IsActive());

    engine.Destroy(object);
    // These 30 frames make 1.5 s, more than the part on the other object still needed, so its x
    // staying below 1 shows that it stopped as well.
    engine.RunFrames(30, kFrame);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(part.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_LT(other->GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(SequenceTest, KillAllReachesSequencesAndCompletesThem) {
    int completed = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Tweens::MoveLocalX(transform, 1.0f, 1.0f)).AppendCallback([&] { ++completed; });
    sequence.OnComplete([&] { ++completed; });
    engine.RunFrames(2, kFrame);
    // The sequence counts as one, without its part being counted separately. Passing true finishes
    // it at once, although only 0.1 s has been played.
    EXPECT_EQ(Tweens::KillAll(*object, true), 1);
    // One call comes from the appended callback, which is still run on the jump to the end, and
    // one from OnComplete.
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(transform.LocalPosition().x, 1.0f);
}
