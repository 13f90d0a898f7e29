/*
 * Spins a three-reel board in an engine and checks which hand it picks, how the reels turn and
 * stop, what is counted and when the hand is paid. The fixture zeroes the global counters, swaps
 * the configured lists for its own and listens for the spray event. A test then scripts hands in
 * slotResult, sets slotsTime to the number of spins owed, calls StartSlots and runs the engine
 * past the end of the spin. Much of this state is global, so the order in SetUp and the clearing
 * in TearDown keep one test from leaking into the next.
 */
#include "game/slots/SymbolBoard.h"

#include "engine/all/EngineTypes.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/slots/CellBase.h"
#include "game/slots/SymbolBase.h"
#include "game/state/ConfigData.h"
#include "game/state/DownData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/state/SingleData.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/EventMgr.h"
#include "game/table/Velmoor.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Hand = std::vector<int>;

/// An engine with every engine type (the reel prefab names renderers), settings in `dataDir` (empty: in
/// memory) and assets from `assetsRoot` (empty: the shipped ones).
engine::EngineOptions Options(const std::string& dataDir, const std::string& assetsRoot) {
    engine::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsRoot = assetsRoot;
    options.types = {engine::RegisterEngineTypes};
    return options;
}

/// Notes what the game events carry while a spin is paid.
struct EventRecorder : engine::Tracked {
    void OnSmallBallSpray(const EventMgr::Param& param) {
        sprays.push_back(EventMgr::FirstInt(param, EventKey::AutoSpraySmallBall));
        spinsFinishedAtSpray = GameData::totalSlotsCount;
    }
    std::vector<int> sprays;
    // Stays -1 until a spray arrives, so a missing spray can't be mistaken for one sent at count
    // 0.
    int spinsFinishedAtSpray = -1;
};

/// A slot table whose every spin draws three 3s (no spin is held back), so the reward control's hands are
/// told apart from the scripted ones.
std::string AlwaysThreesTable() {
    std::string text = "id,slotWeightCount,slotWeight0,slotNoRewardCount,slotCount0,threes\n"
                       "0,1,1000,1,1000,0\n"
                       "1,,threes,,-1,0\n";
    // Rows 2 to 12 fill only the id and the last column, the one that row 1 names under
    // slotWeight0. Row 3 becomes "3,,,,,1" and the others end in 0, so 3 is the only symbol with
    // any weight. The five commas keep each row as wide as the header.
    for (int row = 2; row < 13; ++row) {
        text += std::to_string(row) + ",,,,," + (row == 3 ? "1" : "0") + "\n";
    }
    return text;
}

/// The symbol board on the game root, with its reels made at the first frame and the award trigger
/// manager, reward control and configuration it reads.
class SymbolBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random faces and draws the same on every run.
        engine::Random::Global().Seed(11);
        GameData::slotTotalCount = 0;
        GameData::totalSlotsCount = 0;
        GameData::DollarAmount = 0;
        GameData::noDollarAwardCount = 0;
        ConfigData& config = ConfigData::Instance();
        // Each exchange installs the test's list and keeps the old one for TearDown. The script
        // starts empty, so a test that wants scripted hands has to set them before it calls
        // StartSlots.
        mSavedScript = std::exchange(config.slotResult, {});
        mSavedDollarCounts = std::exchange(config.dollarCountList, {1000000});
        mSavedNoRewards = std::exchange(config.slotDollarNoRewardList, {-1});
        mTable.dataName = "slot";
        mTable.Parse(AlwaysThreesTable());
        SingleData::Instance().SetSlotTable(&mTable);
        Velmoor::ballTriggerAwardManager = std::make_unique<BallTriggerAwardManager>();
        // The manager now holds a route to mEvents, a member of this fixture. TearDown clears the
        // manager while that member still exists.
        Velmoor::eventManager.Register(EventKey::AutoSpraySmallBall,
                                       EventMgr(&mEvents, &EventRecorder::OnSmallBallSpray));

        board = engine.CreateObject("Velmoor")->AddComponent<SymbolBoard>();
        engine.RunFrame(kFrame);
    }
    void TearDown() override {
        ConfigData& config = ConfigData::Instance();
        config.slotResult = mSavedScript;
        config.dollarCountList = mSavedDollarCounts;
        config.slotDollarNoRewardList = mSavedNoRewards;
        Velmoor::eventManager.ClearAll();
        Velmoor::ballTriggerAwardManager.reset();
    }

    /// The picture on reel `reel`'s face `face`.
    std::string Face(size_t reel, size_t face = 0) const {
        const CellBase& cell = *board->cellList[reel];
        const auto* renderer = cell.cell[face]->GetComponentInChildren<engine::MeshRenderer>(true);
        // A missing renderer or material gives an empty name, which equals no Symbol() path, so
        // the comparison fails instead of dereferencing null.
        return renderer && renderer->GetMaterial() ? renderer->GetMaterial()->name : "";
    }
    static std::string Symbol(int code) { return "slots/material/symbol_" + std::to_string(code); }
    std::array<engine::Quaternion, 3> Poses() const {
        std::array<engine::Quaternion, 3> poses;
        for (size_t i = 0; i < 3; ++i) {
            poses[i] = board->cellList[i]->GetTransform().LocalRotation();
        }
        return poses;
    }

    testsupport::TempDir dir;
    // Declared after dir, so the settings folder exists before the engine opens it and is removed
    // only after the engine is gone.
    engine::Engine engine{Options(dir.Str(), "")};
    SymbolBoard* board = nullptr;
    EventRecorder mEvents;
    DownData mTable;
    std::vector<std::vector<int>> mSavedScript;
    std::vector<int> mSavedDollarCounts;
    std::vector<int> mSavedNoRewards;
};

TEST_F(SymbolBoardTest, MakesThreeReelsWithSymbolEightInFrontAndRandomFacesBehind) {
    ASSERT_EQ(board->cellList.size(), 3u);
    std::set<int> codesBehind;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CellBase& cell = *board->cellList[i];
        EXPECT_EQ(cell.columnIndex, static_cast<int>(i));
        EXPECT_FLOAT_EQ(cell.time, 2.0f + 0.2f * static_cast<float>(i));
        const engine::Vector3 at = cell.GetTransform().Position();
        // The reels run towards smaller x: 0.753, then -0.020, then -0.793.
        EXPECT_NEAR(at.x, 0.753f - 0.773f * static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(at.y, 5.92f, 1e-5f);
        EXPECT_NEAR(at.z, 2.022f, 1e-5f);
        // At least one face behind the front one is needed, or the loop below would check nothing.
        ASSERT_GE(cell.cell.size(), 2u);
        EXPECT_EQ(Face(i), Symbol(8));
        for (size_t face = 1; face < cell.cell.size(); ++face) {
            EXPECT_TRUE(cell.cell[face]->CompareTag("symbol"));
            const int code = cell.cell[face]->GetComponent<SymbolBase>()->code;
            EXPECT_EQ(Face(i, face), Symbol(code));
            codesBehind.insert(code);
        }
    }
    EXPECT_EQ(codesBehind.count(12), 0u);
}

TEST_F(SymbolBoardTest, AFaceDrawnAtRandomShowsEveryCodeButTwelve) {
    SymbolBase& face = *board->cellList[0]->cell[1]->GetComponent<SymbolBase>();
    std::set<int> drawn;
    for (int i = 0; i < 2000; ++i) {
        // If the eleven codes are equally likely, 2000 draws give each about 180 hits, so a code
        // absent from the set was left out of the draw and not just unlucky.
        face.RandomCode();
        ASSERT_EQ(Face(0, 1), Symbol(face.code));
        drawn.insert(face.code);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(SymbolBoardTest, ASpinStopsTheReelsInTurnThenPaysTheHandOnEvent2000) {
    // Every front face starts on 8, so a scripted 9 makes the moment of change visible.
    ConfigData::Instance().slotResult = {{9, 9, 9}};
    Velmoor::ballTriggerAwardManager->slotsTime = 1;
    const std::array<engine::Quaternion, 3> rest = Poses();
    const double start = engine.GetClock().GameTime();
    board->StartSlots();
    EXPECT_TRUE(board->slotsStart);
    EXPECT_EQ(board->handList, (Hand{9, 9, 9}));
    EXPECT_EQ(Velmoor::ballTriggerAwardManager->slotsTime, 0);
    // This counter goes up, and is saved, when the spin starts. totalSlotsCount goes up when the
    // spin ends, which is why it is checked only after the loop and inside the spray handler.
    EXPECT_EQ(GameData::slotTotalCount, 1);
    EXPECT_EQ(engine.Settings().GetInt("slotTotalCount"), 1);

    // Follow the reels frame by frame: when each last moved, and when each front face turned to 9.
    std::array<double, 3> lastMoved{};
    // -1 means the face has not turned yet, so only the first frame that shows the 9 is kept.
    // lastMoved is overwritten on every movement and ends up holding the last one.
    std::array<double, 3> faceTurned{-1, -1, -1};
    double spinEnded = -1;
    std::array<engine::Quaternion, 3> before = Poses();
    // The spin should end at 2.6 s. The rest of the 3 s would show a reel that moves again or a
    // hand that is paid twice.
    while (engine.GetClock().GameTime() - start < 3.0) {
        engine.RunFrame(kFrame);
        const double t = engine.GetClock().GameTime() - start;
        const std::array<engine::Quaternion, 3> now = Poses();
        for (size_t i = 0; i < 3; ++i) {
            if (!(now[i] == before[i])) {
                lastMoved[i] = t;
            }
            if (faceTurned[i] < 0 && Face(i) == Symbol(9)) {
                faceTurned[i] = t;
            }
        }
        before = now;
        if (spinEnded < 0 && !board->slotsStart) {
            spinEnded = t;
            // The hand is paid when event 2000 ends the spin, after the day's spin count has moved on.
            EXPECT_EQ(mEvents.sprays.size(), 1u);
            EXPECT_EQ(mEvents.spinsFinishedAtSpray, 1);
        }
    }
    // Each reel turns for 2.0, 2.2, 2.4 s, then nods for 0.2 s; its front face takes the result halfway.
    const double tolerance = 2.5 * kFrame;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The expected times are 2.2, 2.4 and 2.6 s here and 1.0, 1.1 and 1.2 s for the faces. The
        // tolerance is 2.5 / 60, about 0.042 s, less than half of either gap, so passing also
        // proves that the reels stop in turn.
        EXPECT_NEAR(lastMoved[i], 2.2 + 0.2 * static_cast<double>(i), tolerance);
        EXPECT_NEAR(faceTurned[i], 1.0 + 0.1 * static_cast<double>(i), tolerance);
        // After its turns and the nod, a reel has to be back in the pose it started from, or the
        // front face would no longer face front.
        EXPECT_LT(engine::Quaternion::Angle(Poses()[i], rest[i]), 0.01f);
        EXPECT_EQ(Face(i), Symbol(9));
    }
    EXPECT_NEAR(spinEnded, 2.6, tolerance);
    EXPECT_EQ(mEvents.sprays.size(), 1u);
    EXPECT_EQ(GameData::totalSlotsCount, 1);
    EXPECT_FALSE(board->slotsStart);
}

TEST_F(SymbolBoardTest, ScriptedHandsComeFirstThenTheRewardControlDecides) {
    ConfigData::Instance().slotResult = {{9, 9, 9}, {1, 2, 3}, {4, 4, 5}};
    // The script covers three spins. The fourth finds no row left and takes the 3, 3, 3 that the
    // fixture's table forces.
    const std::vector<Hand> expected = {{9, 9, 9}, {1, 2, 3}, {4, 4, 5}, {3, 3, 3}};
    for (size_t spin = 0; spin < expected.size(); ++spin) {
        SCOPED_TRACE(spin);
        // Each spin uses up one owed spin, so every round has to grant another.
        Velmoor::ballTriggerAwardManager->slotsTime = 1;
        board->StartSlots();
        EXPECT_EQ(board->handList, expected[spin]);
        engine.RunFor(2.8);
        ASSERT_FALSE(board->slotsStart);
        for (size_t reel = 0; reel < 3; ++reel) {
            EXPECT_EQ(Face(reel), Symbol(expected[spin][reel]));
        }
    }
    EXPECT_EQ(GameData::slotTotalCount, 4);
    EXPECT_EQ(GameData::totalSlotsCount, 4);
    EXPECT_EQ(engine.Settings().GetInt("slotTotalCount"), 4);
}

TEST_F(SymbolBoardTest, SpinCountsStopAtTheirCap) {
    ConfigData::Instance().slotResult = {{1, 2, 3}};
    // Both counters start at the cap because they are raised at different moments, one at the
    // start of a spin and one at its end. The full run takes the spin through both.
    GameData::slotTotalCount = GameSaveData::kMaxSlotCount;
    GameData::totalSlotsCount = GameSaveData::kMaxSlotCount;
    Velmoor::ballTriggerAwardManager->slotsTime = 1;
    board->StartSlots();
    engine.RunFor(2.8);
    EXPECT_EQ(GameData::slotTotalCount, GameSaveData::kMaxSlotCount);
    EXPECT_EQ(GameData::totalSlotsCount, GameSaveData::kMaxSlotCount);
    EXPECT_EQ(engine.Settings().GetInt("slotTotalCount"), GameSaveData::kMaxSlotCount);
}

TEST_F(SymbolBoardTest, AnOwedSpinStartsAsSoonAsTheRunningOneEnds) {
    ConfigData::Instance().slotResult = {{1, 2, 3}, {4, 5, 6}};
    Velmoor::ballTriggerAwardManager->slotsTime = 3;
    board->StartSlots();
    EXPECT_EQ(Velmoor::ballTriggerAwardManager->slotsTime, 2);
    // The first spin ends at about 2.6 s, so 2.7 s lands just inside the second. Of the three owed
    // spins, the call above took one and the automatic start another, which leaves 1.
    engine.RunFor(2.7);
    // The second spin began in the step that ended the first.
    EXPECT_TRUE(board->slotsStart);
    EXPECT_EQ(Velmoor::ballTriggerAwardManager->slotsTime, 1);
    EXPECT_EQ(board->handList, (Hand{4, 5, 6}));
    EXPECT_EQ(GameData::totalSlotsCount, 1);
    // This brings the total to 8.1 s, past the 7.8 s that three spins of 2.6 s need. No further
    // StartSlots call is made; the last owed spin starts by itself.
    engine.RunFor(2.7 * 2);
    EXPECT_FALSE(board->slotsStart);
    EXPECT_EQ(Velmoor::ballTriggerAwardManager->slotsTime, 0);
    EXPECT_EQ(GameData::totalSlotsCount, 3);
}

TEST_F(SymbolBoardTest, AScriptedHandTheReelsCannotShowGivesWayToTheDraw) {
    // The first hand has only two codes, and the second uses 0 and 13, which no reel can show.
    // Neither may reach handList, not even in part.
    ConfigData::Instance().slotResult = {{7, 7}, {0, 13, 5}};
    testsupport::LogCapture log;
    for (int spin = 0; spin < 2; ++spin) {
        Velmoor::ballTriggerAwardManager->slotsTime = 1;
        board->StartSlots();
        EXPECT_EQ(board->handList, (Hand{3, 3, 3})) << spin;
        engine.RunFor(2.8);
    }
    // One error for each rejected hand.
    EXPECT_EQ(log.Of(engine::LogLevel::Error).size(), 2u);
}

TEST(SymbolBoardWithoutReelsTest, WithoutItsReelPrefabTheBoardLogsAndKeepsTheSpinOwed) {
    // The assets root is an empty folder, so the board finds no reel prefab to load. The fixture
    // isn't used here because its engine reads the shipped assets.
    testsupport::TempDir assets;
    engine::Engine engine{Options("", assets.Str())};
    Velmoor::ballTriggerAwardManager = std::make_unique<BallTriggerAwardManager>();
    Velmoor::ballTriggerAwardManager->slotsTime = 1;
    testsupport::LogCapture log;
    SymbolBoard* board = engine.CreateObject("Velmoor")->AddComponent<SymbolBoard>();
    engine.RunFrame(kFrame);
    board->StartSlots();
    EXPECT_FALSE(board->slotsStart);
    // The owed spin is taken only when a spin really starts, so a board without reels doesn't use
    // it up.
    EXPECT_EQ(Velmoor::ballTriggerAwardManager->slotsTime, 1);
    EXPECT_FALSE(log.Of(engine::LogLevel::Error).empty());
    // There is no TearDown for a plain TEST, so the globals are cleared by hand.
    Velmoor::eventManager.ClearAll();
    Velmoor::ballTriggerAwardManager.reset();
}

} // namespace
