/*
 * Checks what has to be done by the time a frame returns: settings writes are committed to the
 * store file, deferred destruction has run and a requested scene switch has happened. The fixture
 * builds an asset folder with one scene and keeps the data folder apart from it, so a test can run
 * a frame and then look at the store file through a second connection. The components make their
 * requests from their own hooks, while a frame is running; one test instead writes between frames
 * and relies on the engine's destruction to commit.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Writes to the settings store in Update, and again from OnDestroy, which runs at frame end.
class Writer : public ComponentOf<Writer> {
public:
    void Update() override { GetEngine().Settings().SetInt("coins", 42); }
    void OnDestroy() override { GetEngine().Settings().SetString("farewell", "bye"); }
};

/// Asks for a scene change in Update and notes whether it still runs afterwards in the same frame.
class SceneChanger : public ComponentOf<SceneChanger> {
public:
    // Points at a local of the test, because the component is gone with its scene by the time the
    // result is read. It must be set before the first frame: LateUpdate writes through it without
    // a check.
    bool* lateRan = nullptr;
    void Update() override { GetEngine().LoadScene("Next"); }
    void LateUpdate() override { *lateRan = true; }
};

/// Notes whether its scene's other object exists when it wakes.
class Seer : public ComponentOf<Seer> {
public:
    // Static because the scene loader creates the component and the test holds no pointer to it;
    // SetUp clears it between tests.
    static inline std::vector<bool> sawOther;
    void Awake() override { sawOther.push_back(GetEngine().Find("second") != nullptr); }
};

class FrameEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("settings/velmoor.json", "{}");
        Write("scenes/Next.json", R"({"objects": [
            {"name": "first", "components": [{"type": "Seer"}]},
            {"name": "second"}
        ]})");
        Seer::sawOther.clear();
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = mAssets.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::unique_ptr<Engine> MakeEngine() {
        auto engine = std::make_unique<Engine>(EngineOptions{mData.Str(), mAssets.Str(), 1});
        // The scene file names its component type by this string, so it has to be registered
        // before the scene is loaded.
        engine->Types().Register<Seer>("Seer");
        return engine;
    }

    /// A second connection to the engine's store file: only what was committed.
    std::unique_ptr<SettingsStore> ReadBack() const { return SettingsStore::Open(mData.File("settings.db")); }

    testsupport::TempDir mAssets;
    testsupport::TempDir mData;
};

} // namespace

TEST_F(FrameEndTest, AFramesWritesAreInTheFileWhenTheFrameReturns) {
    auto engine = MakeEngine();
    SceneObject* object = engine->CreateObject("writer");
    object->AddComponent<Writer>();
    struct Destroyer : ComponentOf<Destroyer> {
        SceneObject* target = nullptr;
        void Update() override { GetEngine().Destroy(target); }
    };
    engine->CreateObject("destroyer")->AddComponent<Destroyer>()->target = object;

    engine->RunFrame(0.02f);
    auto file = ReadBack();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetInt("coins"), 42);
    EXPECT_EQ(file->GetString("farewell"), "bye") << "the commit follows the frame's deferred destruction";
}

TEST_F(FrameEndTest, TheEngineCommitsWhatWasWrittenOutsideAFrameWhenDestroyed) {
    auto engine = MakeEngine();
    engine->Settings().SetFloat("volume", 0.5f);
    // No frame runs in this test, so the value can reach the file only through this destruction.
    engine.reset();
    auto file = ReadBack();
    ASSERT_NE(file, nullptr);
    EXPECT_FLOAT_EQ(file->GetFloat("volume"), 0.5f);
}

TEST_F(FrameEndTest, SceneLoadedInsideAFrameSwitchesAtFrameEndAndWakesWithEveryObjectInPlace) {
    auto engine = MakeEngine();
    bool lateRan = false;
    engine->CreateObject("changer")->AddComponent<SceneChanger>()->lateRan = &lateRan;

    engine->RunFrame(0.02f);
    EXPECT_TRUE(lateRan) << "the old scene finishes its frame";
    EXPECT_EQ(engine->ActiveScene().Name(), "Next");
    EXPECT_EQ(engine->FindAny("changer"), nullptr);
    // A single true: Seer sits on the first object in the file and woke once, with the second
    // already created. Waking each object as it is read would give false.
    EXPECT_EQ(Seer::sawOther, std::vector<bool>{true});
}
