#pragma once

#include "engine/core/EngineService.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/CrashReports.h"
#include "engine/sdk/Push.h"

#include <memory>

namespace engine {

class Engine;

/// The engine's attribution, push, analytics and crash-report services:
/// `engine.Service<TrackingSdks>().GetAttribution()`. Each is its desktop stand-in, made on first use,
/// unless another one was set (tests set stand-ins in recording mode).
class TrackingSdks : public EngineService {
public:
    explicit TrackingSdks(Engine& engine) : mEngine(engine) {}

    Attribution& GetAttribution();
    Push& GetPush();
    Analytics& GetAnalytics();
    CrashReports& GetCrashReports();

    /// Replace the service in use; references to the old one become invalid. A null service is refused
    /// (logged).
    void SetAttribution(std::unique_ptr<Attribution> attribution);
    void SetPush(std::unique_ptr<Push> push);
    void SetAnalytics(std::unique_ptr<Analytics> analytics);
    void SetCrashReports(std::unique_ptr<CrashReports> crashReports);

private:
    Engine& mEngine;
    std::unique_ptr<Attribution> mAttribution;
    std::unique_ptr<Push> mPush;
    std::unique_ptr<Analytics> mAnalytics;
    std::unique_ptr<CrashReports> mCrashReports;
};

} // namespace engine
