/*
 * Checks how the wheel paints its six boxes from a stored colour list and how it turns with the
 * physics step. The fixture writes small material files into a temporary assets folder, builds a
 * wheel with six child boxes and keeps their renderers. The painting tests set
 * GameData::wheelColorList, add the TurnTable component and run a frame, in that order, because
 * the first frame paints from the list. Results are read back as material names, log lines or the
 * wheel's rotation. The colour list is global, so the fixture restores it after each test.
 */
#include "game/table/TurnTable.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GameData.h"
#include "game/table/WheelMaterial.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// A wheel "turntable" with six box renderers in an assets folder of its own that holds the three colour
/// materials and a plain one the scene gives every box.
class TurnTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mAssets.Path() / "material");
        WriteMaterial("turntable_yellow", "[1, 1, 0, 1]");
        WriteMaterial("turntable_green", "[0, 1, 0, 1]");
        WriteMaterial("turntable_blue", "[0, 0, 1, 1]");
        WriteMaterial("scene_box", "[0.5, 0.5, 0.5, 1]");
        engine::EngineOptions options;
        options.assetsRoot = mAssets.Str();
        mEngine = std::make_unique<engine::Engine>(options);
        mWheel = mEngine->CreateObject("turntable");
        // The index in the name is the box number, and mBoxes keeps the same order, so mBoxes[3]
        // is the renderer of "turntable_award3".
        for (int i = 0; i < TurnTable::kBoxCount; ++i) {
            engine::SceneObject* box = mEngine->CreateObject("turntable_award" + std::to_string(i), mWheel);
            engine::MeshRenderer* renderer = box->AddComponent<engine::MeshRenderer>();
            renderer->SetMaterial("material/scene_box");
            mBoxes.push_back(renderer);
        }
    }
    void TearDown() override { GameData::wheelColorList = mSavedColours; }

    void WriteMaterial(const std::string& name, const std::string& colour) {
        std::ofstream(mAssets.Path() / "material" / (name + ".json")) << "{\"color\": " << colour << "}";
    }
    /// The material names the six boxes show.
    std::vector<std::string> Painted() const {
        // A box without a material yields an empty name, so the comparison fails readably instead
        // of dereferencing null.
        std::vector<std::string> names;
        for (const engine::MeshRenderer* box : mBoxes) {
            names.push_back(box->GetMaterial() ? box->GetMaterial()->name : "");
        }
        return names;
    }

    // Copied while the fixture is constructed, before a test body can overwrite the global list.
    const std::vector<int> mSavedColours = GameData::wheelColorList;
    // Declared before the engine and so destroyed after it: the folder outlives the engine that
    // reads from it.
    testsupport::TempDir mAssets;
    std::unique_ptr<engine::Engine> mEngine;
    engine::SceneObject* mWheel = nullptr;
    std::vector<engine::MeshRenderer*> mBoxes;
};

const std::string kYellow = "material/turntable_yellow";
const std::string kGreen = "material/turntable_green";
const std::string kBlue = "material/turntable_blue";
const std::string kScene = "material/scene_box";

TEST_F(TurnTableTest, FirstFramePaintsEachBoxWithItsStoredColourAndRepaintsOnRequest) {
    // Colour 0 is yellow, 1 green and 2 blue, so box 0 with entry 2 must turn blue and box 2 with
    // entry 0 yellow.
    GameData::wheelColorList = {2, 1, 0, 0, 1, 2};
    TurnTable* table = mWheel->AddComponent<TurnTable>();
    mEngine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Painted(), (std::vector<std::string>{kBlue, kGreen, kYellow, kYellow, kGreen, kBlue}));
    ASSERT_EQ(table->turntableAward.size(), 6u);
    EXPECT_EQ(table->turntableAward[3].Get(), mBoxes[3]);

    table->SetWheelBoxColorState(3, 2);
    EXPECT_EQ(Painted()[3], kBlue);
}

TEST_F(TurnTableTest, BadColoursAndIndexesAreLoggedAndLeaveTheBoxesAsTheyWere) {
    // A list that does not come from the game itself: short, and with colours that have no material.
    GameData::wheelColorList = {1, 7, -1, 0};
    // Capturing starts before the first frame, since that frame does the painting and logs the
    // complaints.
    testsupport::LogCapture log;
    TurnTable* table = mWheel->AddComponent<TurnTable>();
    mEngine->RunFrame(1.0f / 60.0f);
    // Box 0 takes colour 1 and box 3 colour 0; boxes 1 and 2 have unusable colours and boxes 4 and
    // 5 no entry, so those four keep the scene's material.
    EXPECT_EQ(Painted(), (std::vector<std::string>{kGreen, kScene, kScene, kYellow, kScene, kScene}));
    EXPECT_TRUE(log.Contains("wheel colour 7 has no material"));
    EXPECT_TRUE(log.Contains("4 wheel colours for 6 boxes"));

    log.Clear();
    // Box 6 is one past the last, box -1 one before the first and colour 3 one past the last
    // colour; each call must add one warning.
    table->SetWheelBoxColorState(6, 1);
    table->SetWheelBoxColorState(-1, 1);
    table->SetWheelBoxColorState(0, 3);
    EXPECT_EQ(Painted()[0], kGreen);
    EXPECT_EQ(log.Warnings().size(), 3u);
}

TEST_F(TurnTableTest, AMissingBoxIsLoggedAndTheOthersArePainted) {
    mEngine->Destroy(mWheel->FindChild("turntable_award4"));
    // Drops the pointer to the destroyed renderer so that Painted() does not touch it; from here
    // mBoxes[4] is box 5.
    mBoxes.erase(mBoxes.begin() + 4);
    GameData::wheelColorList = {0, 1, 2, 0, 1, 2};
    testsupport::LogCapture log;
    TurnTable* table = mWheel->AddComponent<TurnTable>();
    mEngine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Painted(), (std::vector<std::string>{kYellow, kGreen, kBlue, kYellow, kBlue}));
    EXPECT_TRUE(log.Contains("turntable_award4"));
    // The gap stays at index 4: a request for the missing box is refused, not passed on to box 5.
    table->SetWheelBoxColorState(4, 0);
    EXPECT_TRUE(log.Contains("no wheel box 4"));
}

TEST_F(TurnTableTest, TurnsMinusNineTenthsOfADegreePerPhysicsStepAboutItsOwnZAxis) {
    // Tilted, as the wheel stands beside the table: the turn is about its own axis, not the world's.
    const engine::Quaternion start = engine::Quaternion::Euler(60.0f, 30.0f, 10.0f);
    mWheel->GetTransform().SetLocalRotation(start);
    mWheel->AddComponent<TurnTable>();
    const double before = mEngine->GetClock().FixedTime();
    mEngine->RunFrames(30, 1.0f / 30.0f);
    // Counts the physics steps that really ran instead of assuming a number per frame; rounding
    // removes the floating-point error of the division.
    const int steps =
        static_cast<int>(std::lround((mEngine->GetClock().FixedTime() - before) / engine::Clock::kFixedStep));
    ASSERT_GT(steps, 40);
    // With the turn on the right of the product it applies in the wheel's tilted frame; swapping
    // the factors would turn it about the world's axis.
    const engine::Quaternion expected =
        start * engine::Quaternion::AngleAxis(-0.9f * static_cast<float>(steps), engine::Vector3::Forward());
    // The tolerance is far below one step's 0.9 degrees, so a single missing or extra step fails.
    EXPECT_LT(engine::Quaternion::Angle(mWheel->GetTransform().LocalRotation(), expected), 0.05f);
}

} // namespace
