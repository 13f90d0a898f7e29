/*
 * Sends named events to the analytics SDK once it is usable. Init only starts a dependency check;
 * its answer sets isInitOk, the flag that TrackEvent tests before each event. Events are not
 * queued, so those raised earlier are lost.
 */
#include "framework/sdk/TLFireBase.h"

#include "engine/core/Engine.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/TLogger.h"

#include <exception>
#include <string>

namespace Corvane {
namespace {

engine::Analytics* Sdk() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine == nullptr ? nullptr : &engine->Service<engine::TrackingSdks>().GetAnalytics();
}

} // namespace

void TLFireBase::Init() {
    try {
        engine::Analytics* sdk = Sdk();
        if (sdk == nullptr) {
            return;
        }
        // The answer may come after Init has returned. The lambda captures nothing and writes only
        // static state; any status but Available leaves events switched off.
        sdk->CheckAndFixDependencies([](engine::DependencyStatus status) {
            if (status == engine::DependencyStatus::Available) {
                isInitOk = true;
                TLogger::Debug("TLFireBase: analytics ready");
            }
        });
    } catch (const std::exception&) {
        // The analytics SDK is optional: a failed start only means no analytics events.
    }
}

void TLFireBase::TrackEvent(std::string_view pEvent) {
    if (!isInitOk) {
        return;
    }
    try {
        if (engine::Analytics* sdk = Sdk()) {
            sdk->LogEvent(pEvent);
        }
    } catch (const std::exception&) {
        // Analytics never stops the game.
    }
}

} // namespace Corvane
