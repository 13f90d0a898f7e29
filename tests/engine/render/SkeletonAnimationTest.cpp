/*
 * Checks how SkeletonAnimation keeps time, without drawing anything. The tests step the engine
 * through simulated seconds and compare the tracks' state with a shared list of completions, which
 * a callback fills with strings such as "0:sweep". One test follows looping, queued and cleared
 * tracks; the other covers skeletons that have no usable data.
 */
#include "engine/render/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimationTest() {
        testsupport::WriteFile(assets.Path() / "spine" / "luckyDraws.json",
                               R"({"animations": {"sweep": 0.5, "Tips": 1.5}})");
        testsupport::WriteFile(assets.Path() / "spine" / "broken.json",
                               R"({"animations": {"sweep": "long"}})");
    }

    SkeletonAnimation& AddSkeleton(const std::string& data) {
        auto* s = engine.CreateObject("skeleton")->AddComponent<SkeletonAnimation>();
        // An empty name leaves the skeleton without data, which is a case of its own beside a
        // missing or damaged file.
        if (!data.empty()) {
            s->SetSkeletonData(data);
        }
        s->SetCompleteCallback([this](int track, const std::string& name) {
            completed.push_back(std::to_string(track) + ":" + name);
        });
        return *s;
    }

    testsupport::TempDir assets;
    Engine engine{EngineOptions{"", assets.Str(), 1}};
    std::vector<std::string> completed;
};

} // namespace

TEST_F(SkeletonAnimationTest, TracksPlayLoopQueueAndClear) {
    SkeletonAnimation& s = AddSkeleton("spine/luckyDraws");
    EXPECT_FLOAT_EQ(s.AnimationDuration("Tips"), 1.5f);
    ASSERT_TRUE(s.SetAnimation(0, "sweep", true));
    EXPECT_FALSE(s.SetAnimation(0, "dance", false)) << "the skeleton has no such animation";
    EXPECT_EQ(s.CurrentAnimation(0), "sweep");

    // At 0.5 seconds a round, 1.6 seconds hold three full loops, ending at 0.5, 1.0 and 1.5, and a
    // part of the fourth.
    engine.RunFor(1.6, 0.02f);
    EXPECT_EQ(completed, (std::vector<std::string>{"0:sweep", "0:sweep", "0:sweep"}));
    EXPECT_TRUE(s.IsComplete(0));
    EXPECT_EQ(s.CurrentAnimation(0), "sweep") << "a loop runs on";

    // Track 1: "Tips" once, then "sweep" queued after it.
    completed.clear();
    // On an empty track the first added animation starts at once; the second waits for it to
    // finish.
    ASSERT_TRUE(s.AddAnimation(1, "Tips", false));
    ASSERT_TRUE(s.AddAnimation(1, "sweep", false));
    s.ClearTrack(0);
    EXPECT_EQ(s.CurrentAnimation(0), "");
    EXPECT_FALSE(s.IsComplete(0));
    // "Tips" lasts 1.5 seconds, so it is still playing at 1.4. At 1.6 "sweep" is 0.1 in, and at
    // 2.1 it has passed its end at 2.0.
    engine.RunFor(1.4, 0.02f);
    EXPECT_EQ(s.CurrentAnimation(1), "Tips");
    EXPECT_FALSE(s.IsComplete(1));
    engine.RunFor(0.2, 0.02f);
    EXPECT_EQ(s.CurrentAnimation(1), "sweep");
    engine.RunFor(0.5, 0.02f);
    EXPECT_EQ(completed, (std::vector<std::string>{"1:Tips", "1:sweep"}));
    EXPECT_EQ(s.CurrentAnimation(1), "sweep") << "a single play holds its last pose until cleared";
    EXPECT_TRUE(s.IsComplete(1));

    s.ClearTracks();
    EXPECT_EQ(s.CurrentAnimation(1), "");
    // Cleared tracks must stay silent, so the count remains at two.
    engine.RunFor(1.0, 0.02f);
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(SkeletonAnimationTest, WithoutUsableDataEveryAnimationLastsTheDefault) {
    for (const std::string data : {"", "spine/missing", "spine/broken"}) {
        SCOPED_TRACE(data);
        completed.clear();
        // Skeletons from earlier rounds stay in the engine, but their single plays have finished,
        // so they add nothing to the emptied list.
        SkeletonAnimation& s = AddSkeleton(data);
        ASSERT_TRUE(s.SetAnimation(0, "animation", false));
        engine.RunFor(SkeletonAnimation::kDefaultDuration - 0.1, 0.02f);
        EXPECT_TRUE(completed.empty());
        engine.RunFor(0.2, 0.02f);
        EXPECT_EQ(completed, (std::vector<std::string>{"0:animation"}));
    }
}
