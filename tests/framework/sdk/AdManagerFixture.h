#pragma once

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/sdk/LocalMediation.h"
#include "engine/sdk/MediationService.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/TMobileConfig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
// Readable names in assertion messages.
inline void PrintTo(AdErrorCode code, std::ostream* os) {
    *os << ToString(code);
}
inline void PrintTo(AdType type, std::ostream* os) {
    *os << ToString(type);
}
} // namespace Corvane

namespace adtest {

inline constexpr float kDt = 1.0f / 60.0f;

/// A fresh engine for the ad manager (which follows its engine, so each test starts its own), the shipped
/// SDK configuration asset with a test mediation key, and listeners on the manager's events.
class AdManagerFixture : public ::testing::Test {
protected:
    /// `types`: the component types the engine's scene files may name.
    explicit AdManagerFixture(std::vector<engine::TypeRegistration> types = {})
        : mEngine(engine::EngineOptions{mData.Str(), "", 11, std::move(types)}) {
        mKeyBefore = engine::DeploymentSettings::Instance().Find(kKey);
        engine::DeploymentSettings::Instance().Set(kKey, "test-mediation-key");
        Corvane::TMobileConfig::Unload();
        Corvane::CorvaneAd::customAdUrl.clear();
        Corvane::CorvaneAd::onAdLoaded.Add(mOnLoaded);
        Corvane::CorvaneAd::onAdShown.Add(mOnShown);
    }
    ~AdManagerFixture() override {
        Corvane::CorvaneAd::onAdLoaded.Remove(mOnLoaded);
        Corvane::CorvaneAd::onAdShown.Remove(mOnShown);
        if (mKeyBefore) {
            engine::DeploymentSettings::Instance().Set(kKey, *mKeyBefore);
        }
        Corvane::TMobileConfig::Unload();
    }

    /// Puts a recording stand-in with these knobs in the engine, for the Max runtime.
    engine::LocalMediation& UseMediation(engine::MediationKnobs knobs) {
        auto mediation = std::make_unique<engine::LocalMediation>(mEngine, knobs, true);
        engine::LocalMediation& raw = *mediation;
        mEngine.Service<engine::MediationService>().Set(std::move(mediation));
        return raw;
    }

    /// Runs frames until `done` holds or `seconds` of game time have passed; whether it holds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = mEngine.GetClock().GameTime() + seconds;
        while (!done()) {
            if (mEngine.GetClock().GameTime() >= end) {
                return false;
            }
            mEngine.RunFrame(kDt);
        }
        return true;
    }

    /// A show callback that keeps its answer and the frame it came in.
    Corvane::AdShowCallback Keep(std::optional<Corvane::AdErrorCode>& answer, int64_t* frame = nullptr) {
        return [this, &answer, frame](Corvane::AdErrorCode code) {
            EXPECT_FALSE(answer.has_value()) << "answered twice";
            answer = code;
            if (frame != nullptr) {
                *frame = mEngine.GetClock().FrameCount();
            }
        };
    }

    int64_t Frame() const { return mEngine.GetClock().FrameCount(); }

    testsupport::TempDir mData;
    engine::Engine mEngine;
    std::vector<Corvane::AdType> mLoaded;
    std::vector<int64_t> mLoadedFrames;
    int mShown = 0;
    Corvane::AdImpressionData* mShownData = nullptr;

private:
    static constexpr const char* kKey = "sdk.max.sdkKey";
    std::optional<std::string> mKeyBefore;
    Corvane::SdkEvent<Corvane::AdType>::Listener mOnLoaded = [this](Corvane::AdType type) {
        mLoaded.push_back(type);
        mLoadedFrames.push_back(Frame());
    };
    Corvane::SdkEvent<Corvane::AdImpressionData*>::Listener mOnShown =
        [this](Corvane::AdImpressionData* data) {
            ++mShown;
            mShownData = data;
        };
};

} // namespace adtest
