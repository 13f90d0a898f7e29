/*
 * Writes small JSON materials into a temporary asset folder, runs an engine on it and takes one
 * renderer through good and bad material and mesh names. A name such as "material/turntable_blue"
 * stands for that path plus ".json" under the folder. A refused change must return false and leave
 * the renderer with what it had.
 */
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MaterialTest, RendererSwapsMaterialsByNameAndKeepsTheOldOneOnAMiss) {
    testsupport::TempDir assets;
    testsupport::WriteFile(assets.Path() / "material" / "turntable_yellow.json",
                           R"({"color": [1, 0.8, 0, 1], "texture": "number/number_7"})");
    testsupport::WriteFile(assets.Path() / "material" / "turntable_blue.json", R"({"color": "#0000FF"})");
    testsupport::WriteFile(assets.Path() / "material" / "broken.json", R"({"color": [1, 0.8)");
    testsupport::WriteFile(assets.Path() / "material" / "wrong.json", R"({"color": "blue"})");
    // Declared after the folder, so the engine is destroyed first and the files outlast it.
    Engine engine(EngineOptions{"", assets.Str(), 1});
    auto* renderer = engine.CreateObject("turntable_award0")->AddComponent<MeshRenderer>();

    ASSERT_TRUE(renderer->SetMaterial("material/turntable_yellow"));
    const std::shared_ptr<const Material> yellow = renderer->GetMaterial();
    EXPECT_EQ(yellow->name, "material/turntable_yellow");
    EXPECT_EQ(yellow->color, Color(1, 0.8f, 0, 1));
    EXPECT_EQ(yellow->texture, "number/number_7");
    ASSERT_TRUE(renderer->SetMaterial("material/turntable_blue"));
    EXPECT_EQ(renderer->GetMaterial()->color, Color(0, 0, 1, 1));
    // Materials are shared, not copied per renderer.
    EXPECT_EQ(engine.Service<Materials>().Load("material/turntable_blue"), renderer->GetMaterial());

    int errors = 0;
    // The listener holds a reference to the local counter, so it has to be removed before the test
    // ends.
    const int listener =
        Log::AddListener([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    for (const char* bad : {"material/missing", "material/broken", "material/wrong"}) {
        SCOPED_TRACE(bad);
        const int before = errors;
        EXPECT_FALSE(renderer->SetMaterial(bad));
        EXPECT_EQ(renderer->GetMaterial()->color, Color(0, 0, 1, 1)) << "the old material stays";
        // Compared with the count before this name, so a failure may log more than one error.
        EXPECT_GT(errors, before);
    }
    Log::RemoveListener(listener);

    EXPECT_FALSE(renderer->SetMesh("teapot"));
    // No mesh was set before the refused one, so "cube" is the default.
    EXPECT_EQ(renderer->Mesh(), "cube");
    EXPECT_TRUE(renderer->SetMesh("sphere"));
}
