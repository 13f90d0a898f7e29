#pragma once

#include "engine/all/EngineTypes.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/LocalMediation.h"
#include "engine/sdk/MediationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/sdk/AdType.h"
#include "framework/sdk/AdUnit.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TMobileConfig.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/GameTypes.h"
#include "game/state/GameData.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rewardtest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// A headless game screen cut down to what the reward popups meet: a canvas holding the shipped prefabs
/// asked for, the real popup manager over them (Velmoor::popManager), the award-trigger manager, the ad
/// manager on the recording mediation stand-in, and a record of every statistic reported. Each instance
/// is a fresh install: a new data directory and the static game state these popups touch put back to
/// its start values.
class RewardScreen {
public:
    /// `beforeStart` runs once the objects exist and before the first frame (stored keys, extra objects).
    RewardScreen(const engine::MediationKnobs& knobs, const std::vector<std::string>& prefabs,
                 const std::function<void(engine::Engine&, engine::SceneObject& canvas)>& beforeStart = {})
        : mKeyBefore(engine::DeploymentSettings::Instance().Find(kKey)) {
        engine::DeploymentSettings::Instance().Set(kKey, "test-mediation-key");
        Corvane::TMobileConfig::Unload();
        Corvane::Share::StatisticSpeaker::Clear();
        ResetGameState();
        mEngine = std::make_unique<engine::Engine>(
            engine::EngineOptions{mData.Str(), "", 7, {engine::RegisterEngineTypes, RegisterGameTypes}});
        auto mediation = std::make_unique<engine::LocalMediation>(*mEngine, knobs, true);
        mMediation = mediation.get();
        mEngine->Service<engine::MediationService>().Set(std::move(mediation));
        Corvane::CorvaneAd::Init(
            Corvane::AdRuntime::Max,
            {Corvane::AdUnit(Corvane::AdType::Reward, "r1"), Corvane::AdUnit(Corvane::AdType::Full, "f1")},
            true);
        Corvane::CorvaneSDK::RegisterLooker(mLooker);

        mCanvas = mEngine->CreateObject("Canvas");
        mCanvas->AddComponent<engine::Canvas>();
        for (const std::string& name : prefabs) {
            EXPECT_NE(mEngine->InstantiatePrefab("ui/" + name, mCanvas), nullptr) << name;
        }
        Velmoor::ballTriggerAwardManager = std::make_unique<BallTriggerAwardManager>();
        engine::SceneObject* table = mEngine->CreateObject("Velmoor");
        Velmoor::modelNumberManager = table->AddComponent<ModelNumberManager>();
        Velmoor::popManager = table->AddComponent<PopManager>();
        if (beforeStart) {
            beforeStart(*mEngine, *mCanvas);
        }
        mEngine->RunFrame(kFrame);
    }
    ~RewardScreen() {
        Corvane::CorvaneSDK::RemoveLooker(mLooker);
        Velmoor::ballTriggerAwardManager.reset();
        mEngine.reset();
        Corvane::Share::StatisticSpeaker::Clear();
        Corvane::TMobileConfig::Unload();
        if (mKeyBefore) {
            engine::DeploymentSettings::Instance().Set(kKey, *mKeyBefore);
        }
        ResetGameState();
    }
    RewardScreen(const RewardScreen&) = delete;
    RewardScreen& operator=(const RewardScreen&) = delete;

    /// The start values of the static state the popups, guides and panel read and write.
    static void ResetGameState() {
        GameData::BoostTigger = false;
        GameData::BoostStart = false;
        GameData::PartyTimeLightCount = 0;
        GameData::PartyTimeTigger = false;
        GameData::PartytimeAgain = false;
        GameData::JackpotTigger = false;
        GameData::JackpotStart = false;
        GameData::surplusAddBallCount = 30;
        GameData::DollarAmount = 0;
        GameData::GCAmount = 0;
        GameData::LotteryAmount = 0;
        GameData::offlineAddBall = 0;
        GameData::SurlusNormalBall = 0;
        GameData::zodiacCollectList.assign(12, 0);
        GameData::zodiacCollectAwardList.assign(12, 0);
        GameData::redTipsList.assign(12, 0);
        GameData::zodiacCollectDictionary.clear();
        GameData::zodiacCollectAwardDictionary.clear();
        GameData::zodiacBallCount = 0;
    }

    engine::Engine& Engine() { return *mEngine; }
    engine::LocalMediation& Mediation() { return *mMediation; }
    /// The statistic names reported so far, in order.
    const std::vector<std::string>& Reported() const { return mReported; }
    /// Game time at which `name` was first reported, if it was.
    std::optional<double> ReportedAt(std::string_view name) const {
        for (size_t i = 0; i < mReported.size(); ++i) {
            if (mReported[i] == name) {
                return mReportTimes[i];
            }
        }
        return std::nullopt;
    }
    /// The reports whose name starts with one of these prefixes, in order.
    std::vector<std::string> ReportedWith(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> kept;
        for (const std::string& name : mReported) {
            for (const std::string& prefix : prefixes) {
                if (name.rfind(prefix, 0) == 0) {
                    kept.push_back(name);
                    break;
                }
            }
        }
        return kept;
    }

    /// The object of this name anywhere on the screen (inactive ones too), or nullptr.
    engine::SceneObject* Find(std::string_view name) const {
        return name == mCanvas->Name() ? mCanvas : mCanvas->FindDescendant(name);
    }
    template <class T> T* Get(std::string_view name) const {
        engine::SceneObject* object = Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    /// Taps the button on the object at `path` below `root` (its click listeners run now).
    static bool Click(engine::SceneObject& root, std::string_view path) {
        engine::SceneObject* object = path.empty() ? &root : root.FindChild(path);
        engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            return false;
        }
        button->OnClick().Invoke();
        return true;
    }

    void Run(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) {
            mEngine->RunFrame(kFrame);
        }
    }
    /// Runs frames until `done` holds or `seconds` have passed; whether it holds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) {
                return false;
            }
            mEngine->RunFrame(kFrame);
        }
        return true;
    }
    double Now() const { return mEngine->GetClock().GameTime(); }

private:
    static constexpr const char* kKey = "sdk.max.sdkKey";

    std::optional<std::string> mKeyBefore;
    testsupport::TempDir mData;
    std::unique_ptr<engine::Engine> mEngine;
    engine::LocalMediation* mMediation = nullptr;
    engine::SceneObject* mCanvas = nullptr;
    std::vector<std::string> mReported;
    std::vector<double> mReportTimes;
    Corvane::CorvaneSDK::Looker mLooker = [this](std::string name) {
        mReported.push_back(std::move(name));
        mReportTimes.push_back(mEngine ? Now() : 0.0);
    };
};

} // namespace rewardtest
