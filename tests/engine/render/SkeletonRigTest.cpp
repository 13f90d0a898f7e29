#include "engine/render/SkeletonRig.h"

#include "engine/core/Engine.h"
#include "engine/render/SkeletonAnimation.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

/// A root that rests at scale 0 (hidden) with a child offset to its right; "pulse" grows the root from
/// half to twice its size while fading it out, and flashes the child's own alpha.
constexpr const char* kPulse = R"({
    "animations": {"pulse": 1.0},
    "bones": [
        {"name": "root", "scale": 0, "size": [10, 10]},
        {"name": "spark", "parent": "root", "position": [20, 0], "size": [4, 2], "color": [1, 1, 1, 0.5]}
    ],
    "motion": {"pulse": {"root": {"scale": [0.5, 2], "alpha": [1, 0]}, "spark": {"alpha": [0, 1, 0]}}}
})";

float Width(const SkeletonRig::Placement& p) {
    return p.axisX.Length();
}

} // namespace

// Scale and alpha keys replace the rest values and carry down to the children, so a rig that rests at
// scale 0 shows only while its animation plays, and again nothing once the track is cleared.
TEST(SkeletonRigTest, ScaleAndAlphaKeysPoseTheBonesAndTheirChildren) {
    testsupport::TempDir assets;
    testsupport::WriteFile(assets.Path() / "spine" / "pulse.json", kPulse);
    Engine engine{EngineOptions{"", assets.Str(), 1}};
    auto* skeleton = engine.CreateObject("pulse")->AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(skeleton->SetSkeletonData("spine/pulse"));

    std::vector<SkeletonRig::Placement> pose = skeleton->Pose();
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_FLOAT_EQ(Width(pose[0]), 0.0f) << "hidden at rest";
    EXPECT_FLOAT_EQ(Width(pose[1]), 0.0f);

    // Checked part way in and once played out; expectations follow the keys at the progress reached.
    for (double seconds : {0.3, 0.8}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(skeleton->SetAnimation(0, "pulse", false));
        engine.RunFor(seconds, 0.02f);
        const float f = skeleton->TrackProgress(0);
        const float scale = 0.5f + 1.5f * f;
        const float rootAlpha = 1.0f - f;
        const float sparkAlpha = f < 0.5f ? 2.0f * f : 2.0f - 2.0f * f;
        pose = skeleton->Pose();
        EXPECT_NEAR(Width(pose[0]), 10.0f * scale, 0.01f);
        EXPECT_NEAR(pose[0].alpha, rootAlpha, 0.001f);
        EXPECT_NEAR(pose[1].origin.x, 20.0f * scale, 0.01f) << "the child's offset scales with its parent";
        EXPECT_NEAR(Width(pose[1]), 4.0f * scale, 0.01f);
        EXPECT_NEAR(pose[1].alpha, rootAlpha * sparkAlpha, 0.001f) << "alpha multiplies down the tree";
    }
    engine.RunFor(0.5, 0.02f);
    pose = skeleton->Pose();
    EXPECT_NEAR(Width(pose[0]), 20.0f, 0.01f) << "a single play holds its last keys";
    EXPECT_NEAR(pose[0].alpha, 0.0f, 0.001f);

    skeleton->ClearTracks();
    EXPECT_FLOAT_EQ(Width(skeleton->Pose()[0]), 0.0f) << "hidden again once cleared";
}

// A malformed rig is logged and draws nothing, while its animations keep the lengths the file gives.
TEST(SkeletonRigTest, AMalformedRigDrawsNothingButItsAnimationsStillPlay) {
    testsupport::TempDir assets;
    const std::vector<std::string> broken = {
        R"("bones": [{"name": "a", "parent": "b"}])",
        R"("bones": [{"name": "a"}], "motion": {"go": {"a": {"spin": [1]}}})",
        R"("bones": [{"name": "a"}], "motion": {"go": {"a": {"scale": "big"}}})",
        R"("bones": [{"name": "a"}], "motion": {"go": {"nobody": [0, 90]}})",
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(broken[i]);
        const std::string name = "spine/broken" + std::to_string(i);
        testsupport::WriteFile(assets.Path() / (name + ".json"),
                               R"({"animations": {"go": 0.7}, )" + broken[i] + "}");
        testsupport::LogCapture log;
        Engine engine{EngineOptions{"", assets.Str(), 1}};
        auto* skeleton = engine.CreateObject("broken")->AddComponent<SkeletonAnimation>();
        ASSERT_TRUE(skeleton->SetSkeletonData(name));
        EXPECT_FLOAT_EQ(skeleton->AnimationDuration("go"), 0.7f);
        ASSERT_TRUE(skeleton->SetAnimation(0, "go", true));
        EXPECT_TRUE(skeleton->Pose().empty());
        EXPECT_TRUE(log.Contains("malformed rig"));
    }
}
