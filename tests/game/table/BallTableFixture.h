/*
 * Gives the ball tests a small engine of their own and keeps the global table state from leaking
 * between tests. A guard copies the static game data and settings when the fixture is built and
 * writes them back when it goes, clearing the managers registered in Velmoor as well. The
 * fixture's constructor writes its prefab files into a temporary folder, empties the ball lists
 * and then starts the engine on that folder. Tests call MakeBallManager when they need the pools,
 * and Volume when a ball should run into something tagged.
 */
#pragma once

#include "engine/all/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/BallManager.h"
#include "game/table/BallTypes.h"
#include "game/table/BigBall.h"
#include "game/table/EventManager.h"
#include "game/table/SmallBall.h"
#include "game/table/Velmoor.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// Keeps the static table state that the ball code writes and puts it back when it goes.
struct BallStateGuard {
    // Nothing to do here: the member initialisers below take the copies at the moment the guard is
    // built.
    BallStateGuard() = default;
    // Not copyable, since the destructor of a copy would write the old state back while the test
    // is still using its own.
    BallStateGuard(const BallStateGuard&) = delete;
    BallStateGuard& operator=(const BallStateGuard&) = delete;
    // Each value saved below needs its line here. A static field that ball code newly writes has
    // to be added in both places, or its value carries over into the next test.
    ~BallStateGuard() {
        GameData::smallBallList = smallBalls;
        GameData::bigBallList = bigBalls;
        GameData::smallBallString = smallString;
        GameData::bigBallString = bigString;
        GameData::audoZodiacBallList = zodiacOwed;
        GameData::zodiacCollectList = collect;
        GameData::zodiacCollectDictionary = collectDictionary;
        GameData::zodiacBallCount = zodiacCount;
        GameData::redTipsList = redTips;
        GameData::wheelColorList = wheelColors;
        GameData::WhellHaveBigBall = wheelOwed;
        GameData::WhellCreateBigBall = wheelLaunches;
        GameData::PartyTimeTigger = partyTime;
        GameData::JackpotTigger = jackpot;
        GameData::FormalStart = formalStart;
        GameData::SurlusNormalBall = balls;
        GameData::dropNormalBallCount = dropped;
        GameData::shakeState = shake;
        ConfigData::Instance().zodiacMaterials = materials;
        ConfigData::Instance().fingerTime = fingerTime;
        ConfigData::Instance().fingerShow = fingerShow;
        // The managers are emptied, not put back to earlier values, so that no later test finds a
        // pointer to an object of an engine that is gone.
        Velmoor::ballManager.reset();
        Velmoor::kestalInputController.Reset();
        Velmoor::modelNumberManager.Reset();
        Velmoor::effectManager.Reset();
        Velmoor::popManager.Reset();
        Velmoor::turnTable.Reset();
        Velmoor::eventManager.ClearAll();
    }

    // Being const, the saved values cannot be altered by mistake between the start of a test and
    // its end.
    const std::vector<engine::Handle<SmallBall>> smallBalls = GameData::smallBallList;
    const std::vector<engine::Handle<BigBall>> bigBalls = GameData::bigBallList;
    const std::string smallString = GameData::smallBallString;
    const std::string bigString = GameData::bigBallString;
    const std::vector<int> zodiacOwed = GameData::audoZodiacBallList;
    const std::vector<int> collect = GameData::zodiacCollectList;
    const std::map<std::string, int> collectDictionary = GameData::zodiacCollectDictionary;
    const int zodiacCount = GameData::zodiacBallCount;
    const std::vector<int> redTips = GameData::redTipsList;
    const std::vector<int> wheelColors = GameData::wheelColorList;
    const std::vector<int> wheelOwed = GameData::WhellHaveBigBall;
    const std::vector<int> wheelLaunches = GameData::WhellCreateBigBall;
    const bool partyTime = GameData::PartyTimeTigger;
    const bool jackpot = GameData::JackpotTigger;
    const bool formalStart = GameData::FormalStart;
    const int balls = GameData::SurlusNormalBall;
    const int dropped = GameData::dropNormalBallCount;
    const bool shake = GameData::shakeState;
    // Copying the vector of shared pointers keeps the earlier materials alive while a test fills
    // the list with its own.
    const std::vector<std::shared_ptr<const engine::Material>> materials =
        ConfigData::Instance().zodiacMaterials;
    const int fingerTime = ConfigData::Instance().fingerTime;
    const int fingerShow = ConfigData::Instance().fingerShow;
};

/// A headless engine whose resources are a few fixture prefabs: the two ball kinds as dynamic spheres
/// with a renderer, and a small static nail. The table state starts empty and is restored afterwards.
class BallTableFixture : public ::testing::Test {
protected:
    // The prefabs have to be on disk before anything asks the engine for them, so they are written
    // first and the engine is made last.
    BallTableFixture() {
        // The masses here, 1 and 3, enter the velocities that the ball tests expect. Changing them
        // means changing those numbers too.
        WritePrefab("smallball", R"({"name": "smallball", "tag": "smallball", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.12}},
            {"type": "RigidBody", "fields": {"mass": 1}},
            {"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]})");
        WritePrefab("bigball", R"({"name": "bigball", "tag": "bigball", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2}},
            {"type": "RigidBody", "fields": {"mass": 3}},
            {"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]})");
        WritePrefab("nail", R"({"name": "nail", "components": [
            {"type": "CylinderCollider", "fields": {"radius": 0.02, "height": 0.3, "direction": 2}}]})");
        // Clearing loses nothing: mGuard is a member, so it took its copies before this
        // constructor body began.
        GameData::smallBallList.clear();
        GameData::bigBallList.clear();
        GameData::smallBallString.clear();
        GameData::bigBallString.clear();
        engine::EngineOptions options;
        options.assetsRoot = mAssets.Str();
        // Both registrations are needed: one for the engine's own component types such as the
        // colliders in the prefabs, one for the ball types.
        options.types = {engine::RegisterEngineTypes, RegisterBallTypes};
        mEngine = std::make_unique<engine::Engine>(options);
    }

    /// Writes assets/prefabs/NAME.json of the fixture.
    void WritePrefab(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(mAssets.File("prefabs"));
        std::ofstream(mAssets.File("prefabs/" + name + ".json")) << json;
    }

    /// Runs frames of 1/60 s for `seconds` of game time.
    void RunFor(double seconds) { mEngine->RunFor(seconds); }

    /// A trigger volume with this tag: a box of `size` centred at `position`.
    engine::Collider& Volume(const std::string& tag, const engine::Vector3& position = {},
                             const engine::Vector3& size = {1.0f, 1.0f, 1.0f}) {
        // The tag doubles as the object's name. The object belongs to the engine, and the returned
        // collider is valid only as long as that object lives.
        engine::SceneObject* object = mEngine->CreateObject(tag);
        object->SetTag(tag);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return *box;
    }

    /// A ball manager with its pools built, set as the table's (Velmoor::ballManager).
    BallManager& MakeBallManager() {
        // A second call replaces the first manager, so references from an earlier call must not be
        // used after it.
        Velmoor::ballManager = std::make_unique<BallManager>();
        Velmoor::ballManager->Init();
        return *Velmoor::ballManager;
    }

    /// Twelve distinct sign materials, as the configuration loads them.
    static void GiveSignMaterials() {
        // The position in the list is the sign number, 0 to 11. Each entry is its own object, so
        // comparing pointers is enough to tell two signs apart. Clearing first keeps the list at
        // twelve when this is called again.
        auto& materials = ConfigData::Instance().zodiacMaterials;
        materials.clear();
        for (int sign = 0; sign < 12; ++sign) {
            auto material = std::make_shared<engine::Material>();
            material->name = "material/ball_" + std::to_string(sign);
            materials.push_back(material);
        }
    }

    // The order of these members matters. They are destroyed from the bottom up: the engine first,
    // then its asset folder, and last the guard, which restores the static state once no engine
    // object is left to change it.
    BallStateGuard mGuard;
    testsupport::TempDir mAssets;
    std::unique_ptr<engine::Engine> mEngine;
};
