/*
 * Builds the surroundings that SDK wrapper tests need and takes them down again. The settings are
 * written first, then the engine is built on a temporary directory, the framework's static state
 * is cleared, and four recording SDK objects are handed to the engine's TrackingSdks service.
 * Tests then call the static wrappers and read the recorded calls through the public pointers.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/sdk/AnalyticsStandIn.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/CrashReportsStandIn.h"
#include "engine/sdk/PushStandIn.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/EventCenter.h"
#include "framework/core/GameSetting.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "framework/sdk/TLFireBase.h"
#include "framework/sdk/TMobileConfig.h"
#include "framework/share/StatisticSpeaker.h"
#include "tests/engine/sdk/ScopedSetting.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace testsupport {

/// A headless engine on a fresh data directory with the attribution, push, analytics and crash-report
/// stand-ins in recording mode, the shipped SDK configuration with development ids, and the framework's
/// process-wide SDK state reset, so that each test starts like a fresh install.
class WrapperRig {
public:
    // These ids are in the deployment settings before the engine is built, so a test can compare
    // them with what an SDK received.
    static constexpr const char* kDevKey = "test-dev-key";
    static constexpr const char* kPushAppId = "test-push-app";
    static constexpr const char* kCrashAppId = "test-crash-app";

    /// `assetsRoot` "" uses the shipped assets.
    explicit WrapperRig(const std::string& assetsRoot = "")
        : mDevKey("sdk.appsflyer.devKey", kDevKey, ""), mPushAppId("sdk.onesignal.appId", kPushAppId, ""),
          mCrashAppId("sdk.bugly.appId", kCrashAppId, ""),
          engine(engine::EngineOptions{data.Str(), assetsRoot, 1}) {
        ResetProcessState();
        auto& sdks = engine.Service<engine::TrackingSdks>();
        auto attributionStandIn = std::make_unique<engine::AttributionStandIn>(engine);
        auto pushStandIn = std::make_unique<engine::PushStandIn>(engine);
        auto analyticsStandIn = std::make_unique<engine::AnalyticsStandIn>(engine);
        auto crashStandIn = std::make_unique<engine::CrashReportsStandIn>(engine);
        // The plain pointers are taken before the moves below, which leave the unique_ptrs null.
        attribution = attributionStandIn.get();
        push = pushStandIn.get();
        analytics = analyticsStandIn.get();
        crashReports = crashStandIn.get();
        // The casts give the braced list one element type; with four different pointer types the
        // loop would not compile.
        for (engine::SdkStandIn* standIn :
             {static_cast<engine::SdkStandIn*>(attribution), static_cast<engine::SdkStandIn*>(push),
              static_cast<engine::SdkStandIn*>(analytics), static_cast<engine::SdkStandIn*>(crashReports)}) {
            // Switched on before the objects are handed over, so that no call goes unrecorded.
            standIn->SetRecording(true);
        }
        sdks.SetAttribution(std::move(attributionStandIn));
        sdks.SetPush(std::move(pushStandIn));
        sdks.SetAnalytics(std::move(analyticsStandIn));
        sdks.SetCrashReports(std::move(crashStandIn));
    }
    // The destructor body runs before the members are destroyed, so the static state is cleared
    // while the engine still exists.
    ~WrapperRig() { ResetProcessState(); }
    WrapperRig(const WrapperRig&) = delete;
    WrapperRig& operator=(const WrapperRig&) = delete;

    /// Forgets what earlier engines left in the framework's static SDK state.
    static void ResetProcessState() {
        Corvane::CorvaneSDK::isOrganic = true;
        Corvane::CorvaneSDK::mediaSource.clear();
        Corvane::CorvaneSDK::isPushOpen = false;
        // Drops the handlers of the finished test. They may capture its local variables by
        // reference and must not be called after it.
        Corvane::CorvaneSDK::onOneSingalReceiveSubscription = {};
        Corvane::CorvaneSDK::looker.Clear();
        Corvane::TLFireBase::isInitOk = false;
        Corvane::TLAppsFlyer::s_Temp.Clear();
        Corvane::TLAppsFlyer::s_SendDic.Clear();
        Corvane::Share::StatisticSpeaker::Clear();
        Corvane::TMobileConfig::Unload();
        Corvane::CorvanePlugin::Use(nullptr);
        Corvane::GameSetting::Clear();
        Corvane::EventCenter::ClearData();
    }

private:
    // Members are initialised in declaration order, so the settings are in place before the engine
    // is built and are destroyed after it.
    ScopedSetting mDevKey;
    ScopedSetting mPushAppId;
    ScopedSetting mCrashAppId;

public:
    // Has to stay above the engine, which takes this path in its options and must be gone before
    // the directory is.
    TempDir data;
    engine::Engine engine;
    // These four do not own their objects; TrackingSdks does. Don't use them once the rig is gone.
    engine::AttributionStandIn* attribution = nullptr;
    engine::PushStandIn* push = nullptr;
    engine::AnalyticsStandIn* analytics = nullptr;
    engine::CrashReportsStandIn* crashReports = nullptr;
};

} // namespace testsupport
