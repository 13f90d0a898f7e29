#include "framework/core/MonoCenter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/core/ActionDo.h"
#include "framework/core/CoBehaviour.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameConst.h"
#include "framework/core/GameElement.h"
#include "framework/core/TLogger.h"
#include "framework/core/TransUtil.h"

#include <algorithm>

namespace Corvane {

MonoCenter& MonoCenter::current() {
    static MonoCenter sCurrent;
    return sCurrent;
}

CoBehaviour* MonoCenter::Mono() {
    if (mMono != nullptr) {
        return mMono;
    }
    if (engine::Engine::TryCurrent() == nullptr) {
        TLogger::Error("MonoCenter: there is no engine to run on");
        return nullptr;
    }
    // Routines filed earlier belonged to a runner that is gone.
    mCroutineDic.clear();
    if (!mGo) {
        mGo = TransUtil::CreateDontSaveGo(std::string(GameConst::kEngineGoName));
    }
    CoBehaviour* mono = mGo->AddComponent<CoBehaviour>();
    {
        std::lock_guard lock(mMonoLock);
        mMono = mono;
    }
    ActionDo::EventCallback<> stopAll(&MonoCenter::StopAllCroutin);
    std::shared_ptr<EventCenter> table = EventCenter::Get(GameElement::Default);
    // The tables outlive engines; a runner made again must not add a second listener.
    table->Remove(EventId::kClearData, stopAll);
    table->Add(EventId::kClearData, stopAll);
    return mono;
}

void MonoCenter::OnRunnerDestroyed(const CoBehaviour* pMono) {
    MonoCenter& center = current();
    std::lock_guard lock(center.mMonoLock);
    if (center.mMono == pMono) {
        center.mMono = nullptr;
    }
}

engine::RoutineHandle MonoCenter::StartRoutine(engine::Routine pCroutine, std::string_view pName) {
    MonoCenter& center = current();
    CoBehaviour* mono = center.Mono();
    if (mono == nullptr) {
        return {};
    }
    engine::RoutineHandle handle = mono->StartRoutine(std::move(pCroutine));
    if (!pName.empty() && handle) {
        auto it = center.mCroutineDic.find(pName);
        if (it == center.mCroutineDic.end()) {
            it = center.mCroutineDic.emplace(std::string(pName), std::vector<engine::RoutineHandle>{}).first;
        }
        // Routines that ended by themselves leave their names; drop them so a list cannot grow for ever.
        std::erase_if(it->second, [mono](engine::RoutineHandle h) { return !mono->IsRoutineRunning(h); });
        it->second.push_back(handle);
    }
    return handle;
}

void MonoCenter::StopCroutin(engine::RoutineHandle pHandle) {
    if (CoBehaviour* mono = current().mMono) {
        mono->StopRoutine(pHandle);
    }
}

void MonoCenter::StopCroutin(std::string_view pName) {
    MonoCenter& center = current();
    auto it = center.mCroutineDic.find(pName);
    if (it == center.mCroutineDic.end()) {
        return;
    }
    std::vector<engine::RoutineHandle> handles = std::move(it->second);
    it->second.clear();
    if (center.mMono != nullptr) {
        for (engine::RoutineHandle handle : handles) {
            center.mMono->StopRoutine(handle);
        }
    }
}

void MonoCenter::StopAllCroutin() {
    MonoCenter& center = current();
    if (center.mMono != nullptr) {
        center.mMono->StopAllRoutines();
    }
    center.mCroutineDic.clear();
}

void MonoCenter::RunInGameThread(std::function<void()> pAction, float pDelay) {
    MonoCenter& center = current();
    {
        std::lock_guard lock(center.mMonoLock);
        if (center.mMono != nullptr) {
            center.mMono->DelayCall(std::move(pAction), pDelay);
            return;
        }
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        TLogger::Error("MonoCenter.RunInGameThread: there is no engine to run on; the action is dropped");
        return;
    }
    // The caller may be on any thread and only the main thread may make the runner: the engine's posted
    // work, which runs there at the start of the next frame, makes it and queues the action.
    engine->Post([pAction = std::move(pAction), pDelay]() mutable {
        if (CoBehaviour* mono = current().Mono()) {
            mono->DelayCall(std::move(pAction), pDelay);
        }
    });
}

} // namespace Corvane
