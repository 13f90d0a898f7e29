#pragma once

#include "engine/all/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/TrackingSdks.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/GameSetting.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "game/GameTypes.h"
#include "game/state/ConfigData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/BoostManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"
#include "tests/engine/sdk/ScopedSetting.h"
#include "tests/framework/sdk/WrapperRig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace uitest {

/// Keeps the static state that the game screen writes and puts it back when it goes.
struct GameScreenStateGuard {
    // Not copyable, because a second guard would write the same statics back again.
    GameScreenStateGuard() = default;
    GameScreenStateGuard(const GameScreenStateGuard&) = delete;
    GameScreenStateGuard& operator=(const GameScreenStateGuard&) = delete;
    // Everything goes back to the saved value except popManager, which is cleared: the controller
    // it referred to belongs to the test's engine.
    ~GameScreenStateGuard() {
        GameData::PartyTimeLightCount = partyTimeLightCount;
        GameData::GCAmount = gc;
        GameData::DollarAmount = dollars;
        GameData::LotteryAmount = lottery;
        GameData::shakeState = shakeState;
        GameData::noThanksTime = noThanksTime;
        GameData::dropNormalBallCount = dropNormalBallCount;
        GameData::redTipsList = redTips;
        GameConstData::LightTime = lightTime;
        GameConstData::SphereTime = sphereTime;
        GameConstData::BoostTime = boostTime;
        GameConstData::AppPackage = appPackage;
        ConfigData::Instance().closeCount = closeCount;
        ConfigData::Instance().insertAdRate = insertAdRate;
        BoostManager::Instance().curMaskTime = curMaskTime;
        Velmoor::popManager.Reset();
    }

    // The initialisers read the statics while the guard is being built, so a guard has to exist
    // before a test changes anything. A static that the screen newly writes needs both a field
    // here and a line in the destructor.
    const int partyTimeLightCount = GameData::PartyTimeLightCount;
    const int gc = GameData::GCAmount;
    const int dollars = GameData::DollarAmount;
    const int lottery = GameData::LotteryAmount;
    const bool shakeState = GameData::shakeState;
    const int noThanksTime = GameData::noThanksTime;
    const int dropNormalBallCount = GameData::dropNormalBallCount;
    const std::vector<int> redTips = GameData::redTipsList;
    const float lightTime = GameConstData::LightTime;
    const float sphereTime = GameConstData::SphereTime;
    const float boostTime = GameConstData::BoostTime;
    const std::string appPackage = GameConstData::AppPackage;
    const std::vector<int> closeCount = ConfigData::Instance().closeCount;
    const std::vector<int> insertAdRate = ConfigData::Instance().insertAdRate;
    const float curMaskTime = BoostManager::Instance().curMaskTime;
};

/// A headless engine on a fresh data directory with a recording device, the shipped game screen
/// ("ui/GameCanvas") and, once Begin() runs, its controller on a root object as the table sets it up.
class GameScreenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Engine and game types are both registered through the options, because the prefab holds
    // components of both kinds.
    GameScreenFixture()
        : mEngine(
              engine::EngineOptions{mData.Str(), "", 1, {engine::RegisterEngineTypes, RegisterGameTypes}}) {
        auto device = std::make_unique<engine::RecordingDevice>(mEngine);
        mDevice = device.get();
        mEngine.Service<engine::DeviceServices>().Set(std::move(device));
        // No interstitial unless a test asks for one.
        ConfigData::Instance().closeCount = {};
        ConfigData::Instance().insertAdRate = {};
        // Statistic reports land in a recording attribution stand-in.
        testsupport::WrapperRig::ResetProcessState();
        auto attribution = std::make_unique<engine::AttributionStandIn>(mEngine);
        attribution->SetRecording(true);
        mAttribution = attribution.get();
        mEngine.Service<engine::TrackingSdks>().SetAttribution(std::move(attribution));
        Corvane::GameSetting::Load();
        Corvane::TLAppsFlyer::Init();
    }
    // The body of a destructor runs before the members go, so the engine is still alive during
    // this reset.
    ~GameScreenFixture() override { testsupport::WrapperRig::ResetProcessState(); }

    /// The names of the statistic events reported so far, in order.
    std::vector<std::string> Reported() const {
        std::vector<std::string> names;
        for (const auto& sent : mAttribution->SentEvents()) {
            names.push_back(sent.name);
        }
        return names;
    }

    /// Loads the screen and starts its controller: the first frame binds the overlay.
    void Begin() {
        mCanvas = mEngine.InstantiatePrefab("ui/GameCanvas");
        ASSERT_NE(mCanvas, nullptr);
        engine::SceneObject* root = mEngine.CreateObject("Velmoor");
        mManager = root->AddComponent<PopManager>();
        // Set before the first frame, so that code started by that frame can already reach the
        // controller.
        Velmoor::popManager = mManager;
        mEngine.RunFrame(kFrame);
    }

    void RunSeconds(double seconds) {
        // Rounds to the nearest frame. As a float, kFrame is slightly more than 1/60, so 0.7 s
        // gives 41.99999 frames; without the added half the cast would run 41 instead of 42.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            mEngine.RunFrame(kFrame);
        }
    }

    // The second argument lets the search reach inactive objects too, which the tests for hidden
    // parts rely on. The name must exist in the scene, as the result is a reference.
    engine::SceneObject& Find(const std::string& name) {
        engine::SceneObject* found = mEngine.ActiveScene().Find(name, true);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    std::string TextOf(const std::string& name) {
        auto* text = Find(name).GetComponent<engine::Text>();
        return text != nullptr ? text->GetText() : "<no text>";
    }

    /// The screen point at the centre of an object's rectangle.
    engine::Vector2 CentreOf(engine::SceneObject& object) {
        const auto rect = engine::RectTransform::Of(object).WorldRect();
        return rect.Center();
    }

    // Press and release are queued together and handled in one frame, so a tap also moves time on
    // by 1/60 s. It aims at a screen point, so whatever lies on top there receives it.
    void Tap(engine::SceneObject& object) {
        const engine::Vector2 point = CentreOf(object);
        mEngine.QueueInput(engine::InputEventType::Press, point);
        mEngine.QueueInput(engine::InputEventType::Release, point);
        mEngine.RunFrame(kFrame);
    }

    // Reads x alone, which stands for the whole scale only as long as the popups scale evenly.
    static float Scale(engine::SceneObject& object) { return object.GetTransform().LocalScale().x; }
    // -1 is outside the alpha range, so an object without a CanvasGroup fails any comparison with
    // a real alpha.
    static float Alpha(engine::SceneObject& object) {
        auto* group = object.GetComponent<engine::CanvasGroup>();
        return group != nullptr ? group->Alpha() : -1.0f;
    }

    // The order of these members matters. The guard is built first and destroyed last, so it saves
    // before the constructor body changes the configuration and restores once the engine is gone.
    // The data directory comes before the engine, which is opened on its path and has to be
    // destroyed before it.
    GameScreenStateGuard mGuard;
    testsupport::ScopedSetting mDevKey{"sdk.appsflyer.devKey", "test-dev-key", ""};
    testsupport::TempDir mData;
    engine::Engine mEngine;
    // The engine or its scene owns what these four point to. mCanvas and mManager stay null until
    // Begin() has run.
    engine::RecordingDevice* mDevice = nullptr;
    engine::AttributionStandIn* mAttribution = nullptr;
    engine::SceneObject* mCanvas = nullptr;
    PopManager* mManager = nullptr;
};

} // namespace uitest
