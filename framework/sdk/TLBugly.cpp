/*
 * Starts crash reporting in a fixed order: app id, engine, SDK start, then the exception handler.
 * Everything runs inside one try, so a failure at any step skips the later ones and the game
 * carries on.
 */
#include "framework/sdk/TLBugly.h"

#include "engine/core/Engine.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/TMobileConfig.h"

#include <stdexcept>

namespace Corvane {

void TLBugly::Init() {
    try {
        const std::string appId = TMobileConfig::current().GetAppId(TMobilePlatform::TBugly);
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (engine == nullptr) {
            throw std::runtime_error("no engine");
        }
        engine::CrashReports& sdk = engine->Service<engine::TrackingSdks>().GetCrashReports();
        sdk.InitWithAppId(appId);
        sdk.EnableExceptionHandler();
    } catch (const std::exception& e) {
        TLogger::LogEx(e, "TLBugly.Init");
    }
}

} // namespace Corvane
