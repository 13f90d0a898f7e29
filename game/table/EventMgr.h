#pragma once

#include "engine/base/Handle.h"

#include <any>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

/// A game event handler: one method of one object, called with the event's loosely typed argument array.
/// Two handlers are equal when they bind the same method of the same object. A handler bound to a scene
/// component (or anything else engine-tracked) notices when its object is gone, so that the process-wide
/// dispatcher never calls into a destroyed scene. Main thread only.
class EventMgr {
public:
    /// The argument array of an event.
    using Param = std::vector<std::any>;

    EventMgr() = default;
    /// Binds `method` of `target`; the caller keeps `target` alive, or it derives from engine::Tracked and
    /// the handler goes quiet when it is destroyed.
    template <class T> EventMgr(T* target, void (T::*method)(const Param&));

    /// Calls the bound method; false (nothing called) when unbound or the target is gone.
    bool operator()(const Param& param) const;
    /// True when bound and its target still lives.
    bool IsAlive() const;
    bool operator==(const EventMgr& other) const;

    /// The integer in the first element of `param` (int, long or float, the latter truncated); 0 with a
    /// log line naming `eventName` when the array is empty or holds something else.
    static int FirstInt(const Param& param, int eventName);

private:
    struct Binding {
        virtual ~Binding() = default;
        virtual void Call(const Param& param) const = 0;
        virtual bool Same(const Binding& other) const = 0;
    };
    template <class T> struct MethodBinding final : Binding {
        T* target;
        void (T::*method)(const Param&);
        MethodBinding(T* t, void (T::*m)(const Param&)) : target(t), method(m) {}
        void Call(const Param& param) const override { (target->*method)(param); }
        bool Same(const Binding& other) const override {
            const auto* o = dynamic_cast<const MethodBinding*>(&other);
            return o != nullptr && o->target == target && o->method == method;
        }
    };

    std::shared_ptr<const Binding> mBinding;
    /// Expires with a tracked target; unset (never expiring) for plain objects.
    std::weak_ptr<char> mToken;
    bool mTracked = false;
};

template <class T>
EventMgr::EventMgr(T* target, void (T::*method)(const Param&))
    : mBinding(target != nullptr && method != nullptr ? std::make_shared<MethodBinding<T>>(target, method)
                                                      : nullptr) {
    if constexpr (std::is_base_of_v<engine::Tracked, T>) {
        if (target != nullptr) {
            mToken = static_cast<const engine::Tracked*>(target)->Token();
            mTracked = true;
        }
    }
}
