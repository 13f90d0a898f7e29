/*
 * Checks the floating "+amount" labels by following them through the three lists of the animation.
 * Play puts a label into Loading, frames start the queued labels one by one and move them to
 * Running, and a label that has risen and faded goes to Waiting, where the next Play picks it up
 * again. Since only frames move labels onward, the tests call Play first and then run the engine
 * up to the moment they want to inspect.
 */
#include "game/ui/UAddCoinAnim.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class UAddCoinAnimTest : public uitest::UiFixture {
protected:
    UAddCoinAnimTest() {
        SceneObject* widget = MakeRect(mCanvas, "addCoin", {0, 0}, {200, 200});
        // The label child is in place before the component is added, since it serves as the
        // template for the labels shown.
        mLabel = MakeRect(widget, "label", {10, 20}, {100, 40});
        mLabel->AddComponent<Text>();
        mAnim = widget->AddComponent<UAddCoinAnim>();
        mEngine.RunFrame(kFrame);
    }

    /// Runs frames until `count` labels have started; returns the frame number of each start.
    std::vector<int> StartFrames(size_t count) {
        std::vector<int> frames;
        size_t started = 0;
        // The limit of 200 frames turns a label that never starts into a short result instead of
        // an endless loop.
        for (int frame = 1; frame <= 200 && frames.size() < count; ++frame) {
            mEngine.RunFrame(kFrame);
            // A finished label moves from Running to Waiting, so the sum does not drop when one
            // ends. The tally begins at zero, so labels already in either list count on the first
            // frame.
            size_t now = mAnim->Running().size() + mAnim->Waiting().size();
            if (now > started) {
                frames.push_back(frame);
                started = now;
            }
        }
        return frames;
    }

    SceneObject* mLabel = nullptr;
    UAddCoinAnim* mAnim = nullptr;
};

} // namespace

TEST_F(UAddCoinAnimTest, LabelsStartElevenFramesApartShowingThePlusAmount) {
    EXPECT_FALSE(mLabel->ActiveSelf()) << "the template is hidden";
    for (const char* amount : {"5", "120", "0.50"}) {
        mAnim->Play(amount);
    }
    ASSERT_EQ(mAnim->Loading().size(), 3u);
    const std::vector<int> frames = StartFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 11);
    EXPECT_EQ(frames[2] - frames[1], 11);

    std::vector<std::string> texts;
    // The third label starts 22 frames after the first, which is still in flight, so all three are
    // here in the order they were played.
    for (const auto& label : mAnim->Running()) {
        EXPECT_TRUE(label->ActiveSelf());
        texts.push_back(label->GetComponent<Text>()->GetText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"+5", "+120", "+0.50"}));
}

TEST_F(UAddCoinAnimTest, ALabelRisesFadesAndReturnsToThePoolForReuse) {
    mAnim->Play("7");
    StartFrames(1);
    ASSERT_EQ(mAnim->Running().size(), 1u);
    // The pointer stays usable through the whole test because a finished label is pooled, not
    // destroyed.
    SceneObject* label = mAnim->Running().front().Get();
    const Vector3 start = label->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(start.x, mLabel->GetTransform().LocalPosition().x);
    EXPECT_FLOAT_EQ(start.y, mLabel->GetTransform().LocalPosition().y);

    mEngine.RunFor(0.15);
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().y, start.y) << "it waits 0.2 s before rising";
    // About 0.7 s after the start the label is partway through its fade. The height is only
    // bounded, between 1 and 30 units, so the exact easing is left open.
    mEngine.RunFor(0.55);
    const float alpha = label->GetComponent<Text>()->GetColor().a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_GT(label->GetTransform().LocalPosition().y, start.y + 1.0f);
    EXPECT_LT(label->GetTransform().LocalPosition().y, start.y + 30.0f);

    mEngine.RunFor(0.6);
    EXPECT_TRUE(mAnim->Running().empty());
    ASSERT_EQ(mAnim->Waiting().size(), 1u);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().y, start.y) << "back at the start for the next use";

    // Labels are children of the widget, so an unchanged child count shows that no new one was
    // made.
    const size_t children = mAnim->Object().ChildCount();
    mAnim->Play("8");
    EXPECT_EQ(mAnim->Object().ChildCount(), children) << "the idle label is reused";
    EXPECT_EQ(mAnim->Loading().front().Get(), label);
    EXPECT_EQ(label->GetComponent<Text>()->GetText(), "+8");
}

TEST_F(UAddCoinAnimTest, HidingTheWidgetMidFlightPoolsItsLabels) {
    mAnim->Play("1");
    mAnim->Play("2");
    StartFrames(1);
    // Five frames are fewer than the eleven between starts, so the second label is still queued
    // when the widget is hidden.
    mEngine.RunFrames(5);
    ASSERT_EQ(mAnim->Running().size(), 1u);
    mAnim->Object().SetActive(false);
    // Longer than a label's whole course, so the queued label would have started and finished if
    // hiding did not hold it back.
    mEngine.RunFor(2.0);
    mAnim->Object().SetActive(true);
    EXPECT_TRUE(mAnim->Running().empty());
    ASSERT_EQ(mAnim->Waiting().size(), 1u);
    EXPECT_FALSE(mAnim->Waiting().front()->ActiveSelf());
    ASSERT_EQ(mAnim->Loading().size(), 1u) << "a label not yet started still waits its turn";
    StartFrames(1);
    mEngine.RunFor(1.3);
    EXPECT_TRUE(mAnim->Running().empty()) << "and runs its course once the widget is back";
    EXPECT_EQ(mAnim->Waiting().size(), 2u);
}

TEST(UAddCoinAnimAlone, WithoutALabelChildItLogsAndShowsNothing) {
    // Capturing begins before the engine exists, so the message is caught whether it comes from
    // the first frame or from Play.
    testsupport::LogCapture log;
    Engine engine;
    SceneObject* widget = engine.CreateObject("addCoin");
    auto* anim = widget->AddComponent<UAddCoinAnim>();
    engine.RunFrame(1.0f / 60.0f);
    anim->Play("5");
    // More than the eleven frames between starts, so a queued label would have had its turn.
    engine.RunFrames(20);
    EXPECT_TRUE(anim->Loading().empty());
    EXPECT_TRUE(anim->Running().empty());
    EXPECT_TRUE(log.Contains("has no label child"));
}
