#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/base/Handle.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Collider;
class Engine;
class SceneObject;
class Transform;
struct InputEvent;

/// Base of every behaviour attached to a scene object. Subclasses override the hooks they need and derive
/// from ComponentOf<Self> to get their clone. The owning object owns the component; keep a
/// Handle<T> rather than a raw pointer anywhere it may outlive it.
///
/// Hooks: Awake when the component first sits in an active hierarchy; OnEnable/OnDisable as it becomes
/// active and enabled or stops being so; Start once, in the first start pass after it is active; then
/// FixedUpdate per fixed step, Update and LateUpdate per frame; OnTriggerEnter after the physics step;
/// OnInputEvent for each event of the input stream; OnDestroy when it is destroyed.
class Component : public Tracked {
public:
    Component() = default;
    /// Copies carry the subclass's fields and the enabled flag, not the engine's bookkeeping.
    Component(const Component& other) : Tracked(other), mEnabled(other.mEnabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    /// A copy of this component with its fields, not yet attached to an object.
    virtual std::unique_ptr<Component> Clone() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnInputEvent(const InputEvent& /*event*/) {}
    /// The application went to the background (true) or came back (false); see
    /// Engine::NotifyApplicationPause.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// The application is about to quit; see Engine::NotifyApplicationQuit.
    virtual void OnApplicationQuit() {}

    /// Bits of the per-frame hooks; OverriddenHooks tells which ones this type overrides, so that the
    /// engine's passes skip components that do nothing there.
    enum Hook : uint8_t {
        kFixedUpdateHook = 1,
        kUpdateHook = 2,
        kLateUpdateHook = 4,
        kInputHook = 8,
        kAllHooks = 15
    };
    virtual uint8_t OverriddenHooks() const { return kAllHooks; }
    /// Bits a module gives its own families of component types, so that its hot loops can tell them apart
    /// without a dynamic_cast per component (the UI's hit tests walk whole interface trees); 0 for none.
    virtual uint32_t FamilyBits() const { return 0; }

    SceneObject& Object() const { return *mObject; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    /// The sibling component of type T on the same object, or nullptr.
    template <class T> T* GetComponent() const;

    bool Enabled() const { return mEnabled; }
    /// Turns the component's per-frame hooks on or off (OnEnable/OnDisable follow).
    void SetEnabled(bool enabled);
    /// True when enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// True when it is alive on an object that is active in the hierarchy, enabled or not: where its
    /// routines run.
    bool IsObjectActive() const;
    bool Started() const { return mStarted; }

    /// Starts a routine owned by this component: runs it to its first suspension now. The routine stops
    /// when the component is destroyed or its object deactivated; disabling the component leaves it
    /// running. Refused (with a log line) on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle routine) const;

    /// Calls `fn` after `first` seconds of game time (0: in this frame's timer pass, or the next one if it
    /// has run), then every `every` seconds. Starting a running name again adds a second call.
    void Repeat(std::string name, double first, double every, std::function<void()> fn);
    /// Calls `fn` once after `delay` seconds of game time; cancel it with CancelRepeat(name).
    void Invoke(std::string name, double delay, std::function<void()> fn) {
        Repeat(std::move(name), delay, 0.0, std::move(fn));
    }
    /// Stops every repeating call of this name on this component.
    void CancelRepeat(std::string_view name);
    void CancelAllRepeats();
    bool IsRepeating(std::string_view name) const;

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* mObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mEnabledNotified = false;
    bool mDestroyed = false;
    bool mRegistered = false;
    size_t mIndex = 0;
};

/// CRTP base giving a component its clone through the copy constructor.
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    /// A hook not overridden anywhere below Component still has Component's member-pointer type.
    uint8_t OverriddenHooks() const override {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>) {
            hooks |= Component::kFixedUpdateHook;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>) {
            hooks |= Component::kUpdateHook;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>) {
            hooks |= Component::kLateUpdateHook;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::OnInputEvent),
                                      void (Component::*)(const InputEvent&)>) {
            hooks |= Component::kInputHook;
        }
        return hooks;
    }
};

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const {
    return mObject->GetComponent<T>();
}
} // namespace engine
