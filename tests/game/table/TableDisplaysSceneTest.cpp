#include "engine/all/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/slots/CellBase.h"
#include "game/slots/SymbolBoard.h"
#include "game/state/GameData.h"
#include "game/table/Velmoor.h"
#include "tests/game/table/DisplayFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// The lit lamps among the objects `prefix` 0 … count − 1, as a string of their indices.
std::string Lit(engine::Engine& engine, const std::string& prefix, int count) {
    std::string lit;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* lamp = engine.FindAny(prefix + std::to_string(i));
        EXPECT_NE(lamp, nullptr) << prefix << i;
        if (lamp != nullptr && lamp->ActiveSelf()) {
            lit += static_cast<char>('0' + i);
        }
    }
    return lit;
}

} // namespace

// The game scene as shipped, restarted on stored progress: its displays, lamps, ladders and reels come up
// from the store the way the player left them, and a lamp count left over from a party time cut short
// starts dark and is stored as 0.
TEST(TableDisplaysSceneTest, TheGameSceneRestartsItsDisplaysAndLampsFromTheStore) {
    testsupport::TempDir dir;
    engine::EngineOptions options;
    options.dataDir = dir.Str();
    options.types = {engine::RegisterEngineTypes, RegisterGameTypes};
    engine::Engine engine(options);
    engine.Service<engine::DeviceServices>().Set(std::make_unique<engine::RecordingDevice>(engine));
    engine::SettingsStore& store = engine.Settings();
    store.SetInt("firstIntoGame", 1);
    store.SetInt("SurlusNormalBall", 345);
    store.SetInt("SuperBouns", 4321);
    store.SetInt("PartyTimeLightCount", 12);
    store.SetInt("wheelLotterCurrentLightUPCount", 2);
    store.SetInt("wheelDollarCurrentLightUPCount", 0);
    store.SetInt("wheelPaypalCurrentLightUPCount", 4);

    ASSERT_TRUE(engine.LoadScene("Velmoor"));
    // The controller sets the counters once its opening pause of 1 s is over.
    engine.RunFor(1.5);

    using displaytest::Shown;
    EXPECT_EQ(Shown(*engine.FindAny("number_sphere")), "345");
    EXPECT_EQ(Shown(*engine.FindAny("number_superBouns")), "4321");
    EXPECT_EQ(Shown(*engine.FindAny("number_superBounsRight")), "4321");
    EXPECT_TRUE(engine.FindAny("comma")->ActiveSelf());
    EXPECT_FALSE(engine.FindAny("number_partTime")->ActiveSelf());

    EXPECT_EQ(GameData::PartyTimeLightCount, 0);
    EXPECT_EQ(store.GetInt("PartyTimeLightCount", -1), 0);
    EXPECT_EQ(Lit(engine, "lightUp", 9), "");
    EXPECT_EQ(Lit(engine, "nomalLight", 9), "012345678");

    EXPECT_EQ(Lit(engine, "EF_light_lottery_", 6), "01");
    EXPECT_EQ(Lit(engine, "EF_light_dollar_", 6), "");
    EXPECT_EQ(Lit(engine, "EF_light_paypal_", 6), "0123");
    EXPECT_EQ(Lit(engine, "EF_dengpai", static_cast<int>(Velmoor::boxTable.Count())), "");

    ASSERT_TRUE(Velmoor::symbolBoard);
    ASSERT_EQ(Velmoor::symbolBoard->cellList.size(), 3u);
    for (const auto& reel : Velmoor::symbolBoard->cellList) {
        ASSERT_FALSE(reel->cell.empty());
        const auto* face = reel->cell[0]->GetComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->GetMaterial(), nullptr);
        EXPECT_EQ(face->GetMaterial()->name, "slots/material/symbol_8");
    }
}
