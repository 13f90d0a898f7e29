/*
 * Feeds component descriptions in JSON through the scene loader and checks what the media
 * components make of them. A good description yields a detached object tree; attaching it to the
 * active scene wakes the components, after which clips, materials and skeletons are expected to be
 * loaded and playing as asked. A bad one yields no tree and an error text that names the object.
 */
#include "engine/render/MediaTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Holds an asset folder and an engine whose type registry knows the render and audio components.
// The constructor body writes the files after both members exist, which works because the tests
// load them only later.
class MediaTypesTest : public ::testing::Test {
protected:
    MediaTypesTest() {
        testsupport::WriteFile(assets.Path() / "AudioAssets" / "background.wav",
                               testsupport::PcmWav(1, 22050, std::vector<int16_t>(22050, 100)));
        testsupport::WriteFile(assets.Path() / "material" / "ball_leo.json", R"({"color": [1, 0.5, 0]})");
        testsupport::WriteFile(assets.Path() / "spine" / "zodiac.json",
                               R"({"animations": {"animation": 0.75}})");
    }

    // Wraps the component list in an object named "thing", the name the error test looks for. On
    // failure the result is null and the reason is in the error string; on success the caller owns
    // the tree.
    std::unique_ptr<SceneObject> Build(const nlohmann::json& components, std::string& error) {
        return engine.Loader().BuildObject({{"name", "thing"}, {"components", components}}, "test.json", "",
                                           error);
    }

    // Must stay above the engine: members are built in this order and the engine's options read
    // the folder's path. In reverse, the engine goes before its files are removed.
    testsupport::TempDir assets;
    Engine engine{EngineOptions{"", assets.Str(), 1, {RegisterMediaTypes, RegisterAudioTypes}}};
};

} // namespace

TEST_F(MediaTypesTest, SceneDataSetsTheComponentsAndLoadsTheirResourcesOnWaking) {
    std::string error;
    auto tree = Build(nlohmann::json::parse(R"([
        {"type": "AudioSource", "fields": {"clip": "AudioAssets/background", "loop": true, "volume": 0.5,
                                           "playOnAwake": true}},
        {"type": "Camera", "fields": {"fieldOfView": 40, "nearClip": 0.1, "farClip": 50, "shadowDistance": 12,
                                      "clearColor": "#102030", "orthographic": true, "orthographicSize": 3}},
        {"type": "MeshRenderer", "fields": {"mesh": "sphere", "material": "material/ball_leo"}},
        {"type": "ParticleSystem", "fields": {"duration": 2.5, "loop": false, "playOnAwake": false}},
        {"type": "SkeletonAnimation", "fields": {"skeletonData": "spine/zodiac", "animation": "animation",
                                                 "loop": true}}
    ])"),
                      error);
    ASSERT_NE(tree, nullptr) << error;
    // Ownership moves to the engine here, so the returned pointer is only borrowed. The checks on
    // loaded resources and on playing come after this step.
    SceneObject* object = engine.Attach(std::move(tree), engine.ActiveScene());

    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source->Clip(), nullptr);
    // The clip's name drops the folder: "AudioAssets/background" becomes "background".
    EXPECT_EQ(source->Clip()->Name(), "background");
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->IsPlaying());

    auto* camera = object->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(camera->NearClip(), 0.1f);
    EXPECT_FLOAT_EQ(camera->FarClip(), 50.0f);
    EXPECT_FLOAT_EQ(camera->ShadowDistance(), 12.0f);
    EXPECT_EQ(camera->ClearColor(), Color::FromBytes(0x10, 0x20, 0x30));
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.0f);

    auto* renderer = object->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->Mesh(), "sphere");
    ASSERT_NE(renderer->GetMaterial(), nullptr);
    // The file gives three numbers, [1, 0.5, 0], so alpha falls back to 1.
    EXPECT_EQ(renderer->GetMaterial()->color, Color(1, 0.5f, 0, 1));

    auto* particles = object->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(particles->Duration(), 2.5f);
    EXPECT_FALSE(particles->Loop());
    EXPECT_FALSE(particles->IsPlaying());

    auto* skeleton = object->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(skeleton->CurrentAnimation(0), "animation");
    // The length comes from the skeleton file, which maps the animation's name to 0.75, not from
    // the scene data.
    EXPECT_FLOAT_EQ(skeleton->AnimationDuration("animation"), 0.75f);
}

TEST_F(MediaTypesTest, BadFieldsAreReportedWithTheObject) {
    // Each entry has a single bad field, so a null result can only come from that one: a value out
    // of range, a far plane nearer than the near one, an unknown mesh, or text where a boolean
    // belongs.
    const std::vector<std::string> bad = {
        R"([{"type": "AudioSource", "fields": {"volume": 1.5}}])",
        R"([{"type": "Camera", "fields": {"nearClip": 5, "farClip": 1}}])",
        R"([{"type": "Camera", "fields": {"fieldOfView": 0}}])",
        R"([{"type": "Camera", "fields": {"shadowDistance": 0}}])",
        R"([{"type": "MeshRenderer", "fields": {"mesh": "teapot"}}])",
        R"([{"type": "ParticleSystem", "fields": {"duration": -1}}])",
        R"([{"type": "SkeletonAnimation", "fields": {"loop": "yes"}}])",
    };
    for (const std::string& components : bad) {
        SCOPED_TRACE(components);
        std::string error;
        EXPECT_EQ(Build(nlohmann::json::parse(components), error), nullptr);
        EXPECT_NE(error.find("thing"), std::string::npos) << error;
    }
}
