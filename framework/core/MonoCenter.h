#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Routine.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Corvane {

class CoBehaviour;

/// The framework's main-thread runner: one persistent scene object "TLHostObject" whose CoBehaviour runs
/// queued actions and routines. The object is made on first use (and again if it is gone, as when the
/// engine that held it has been destroyed) and survives scene changes. RunInGameThread is safe from any
/// thread; everything else is main thread only.
class MonoCenter {
public:
    /// Starts pCroutine on the runner (running it to its first suspension now) and, when pName is not
    /// empty, files its handle under pName. An empty handle when there is no engine to run on.
    static engine::RoutineHandle StartRoutine(engine::Routine pCroutine, std::string_view pName = "");
    /// Stops one routine started here.
    static void StopCroutin(engine::RoutineHandle pHandle);
    /// Stops every routine filed under pName and forgets them.
    static void StopCroutin(std::string_view pName);
    /// Stops every routine on the runner and forgets all names (also on the Default table's kClearData).
    static void StopAllCroutin();
    /// Runs pAction on the main thread: in the next frame when |pDelay| <= 0.001 s, else once pDelay
    /// seconds of game time have passed. Safe from any thread.
    static void RunInGameThread(std::function<void()> pAction, float pDelay = 0.0f);

private:
    friend class CoBehaviour;

    static MonoCenter& current();
    /// The runner, made when missing; nullptr without an engine. Main thread only.
    CoBehaviour* Mono();
    /// Called as a runner goes away, so that other threads stop handing it work.
    static void OnRunnerDestroyed(const CoBehaviour* pMono);

    engine::Handle<engine::SceneObject> mGo;
    // Written on the main thread under mMonoLock; other threads read it only under the lock.
    CoBehaviour* mMono = nullptr;
    std::mutex mMonoLock;
    std::map<std::string, std::vector<engine::RoutineHandle>, std::less<>> mCroutineDic;
};

} // namespace Corvane
