/*
 * Passes a component's requests on to the engine and scheduler behind its object. Enabling and
 * disabling go to the engine's activation calls, while routines and repeats go to the scheduler,
 * mostly with the component itself as owner. The object, engine and scene pointers can be null
 * while a component is unattached or its tree is outside a scene, so the state queries and the
 * stop calls test them first.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

Transform& Component::GetTransform() const {
    return mObject->GetTransform();
}

// An object not yet tied to an engine falls back to the current one, and Engine::Current() aborts
// when there is none.
Engine& Component::GetEngine() const {
    return mObject->mEngine != nullptr ? *mObject->mEngine : Engine::Current();
}

bool Component::IsActiveAndEnabled() const {
    return mEnabled && IsObjectActive();
}

bool Component::IsObjectActive() const {
    return !mDestroyed && mObject != nullptr && mObject->mScene != nullptr && mObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) {
        return;
    }
    // Stored before the null checks, so a component outside a scene keeps the setting without any
    // engine call. Inside a scene, code run by the calls below already reads the new value.
    mEnabled = enabled;
    if (mObject == nullptr || mObject->mEngine == nullptr || mObject->mScene == nullptr) {
        return;
    }
    if (enabled) {
        mObject->mEngine->ActivateComponent(*this);
    } else {
        mObject->mEngine->DeactivateComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The enabled flag is not consulted, so a disabled component on an active object can still
    // start a routine.
    if (!IsObjectActive()) {
        Log::Warning("a routine cannot start on the inactive object \"" + (mObject ? mObject->Name() : "") +
                     "\"");
        return {};
    }
    return GetEngine().GetScheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle routine) {
    if (mObject != nullptr && mObject->mEngine != nullptr) {
        mObject->mEngine->GetScheduler().Stop(routine);
    }
}

void Component::StopAllRoutines() {
    if (mObject != nullptr && mObject->mEngine != nullptr) {
        mObject->mEngine->GetScheduler().StopAll(this);
    }
}

bool Component::IsRoutineRunning(RoutineHandle routine) const {
    return mObject != nullptr && mObject->mEngine != nullptr &&
           mObject->mEngine->GetScheduler().IsRunning(routine);
}

void Component::Repeat(std::string name, double first, double every, std::function<void()> fn) {
    GetEngine().GetScheduler().Repeat(this, std::move(name), first, every, std::move(fn));
}

void Component::CancelRepeat(std::string_view name) {
    GetEngine().GetScheduler().CancelRepeat(this, name);
}

void Component::CancelAllRepeats() {
    GetEngine().GetScheduler().CancelAllRepeats(this);
}

bool Component::IsRepeating(std::string_view name) const {
    return GetEngine().GetScheduler().IsRepeating(this, name);
}

} // namespace engine
