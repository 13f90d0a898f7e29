/*
 * Starts a background scene load and, when a callback is given, polls the operation with a timer
 * until it is done or has failed. A refused request returns nullptr, so callers must check the
 * result before using it.
 */
#include "framework/ui/SceneMgr.h"

#include "engine/core/Engine.h"
#include "framework/core/TLogger.h"
#include "framework/core/UTimer.h"

namespace Corvane {

SceneMgr& SceneMgr::instance() {
    static SceneMgr sInstance;
    return sInstance;
}

std::shared_ptr<engine::SceneLoadOperation>
SceneMgr::LoadSceneAsync(const std::string& pName, LoadSceneMode pMode,
                         std::function<void(const std::string&)> pCallback) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr || pMode != LoadSceneMode::Single) {
        TLogger::Error("SceneMgr cannot load the scene " + pName +
                       (engine == nullptr ? " without an engine" : " additively"));
        return nullptr;
    }
    std::shared_ptr<engine::SceneLoadOperation> operation = engine->LoadSceneAsync(pName);
    if (!pCallback) {
        return operation;
    }
    // Watched from the timer service, which outlives scene changes; the timer ends with the load.
    auto watch = std::make_shared<TimerVo*>(nullptr);
    *watch = UTimer::Action(
        [operation, pName, pCallback, watch] {
            // The lambda shares ownership of the operation, so it can be polled even if the caller
            // drops the returned pointer.
            if (!operation->IsDone() && !operation->Failed()) {
                return;
            }
            // The timer's pointer is known only after Action returns, so the lambda reads it from
            // the shared cell `watch`.
            UTimer::Stop(*watch);
            // A failed load ends the polling without calling back; the caller learns of it only
            // from the operation.
            if (!operation->Failed()) {
                pCallback(pName);
            }
        },
        1, -1, 1);
    return operation;
}

std::shared_ptr<engine::SceneLoadOperation> SceneMgr::UnloadSceneAsync(const std::string& pName) {
    TLogger::Error("SceneMgr cannot unload the scene " + pName + ": load another one instead");
    return nullptr;
}

} // namespace Corvane
