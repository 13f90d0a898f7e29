#pragma once

#include "framework/core/TLogger.h"

#include <cassert>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane {

/// A pool of reusable objects of a default-constructible type. The pool owns every object it makes: an
/// object stays valid while it is handed out and while it idles, until Clear drops the idle ones or the
/// pool itself goes. Main thread only.
template <typename T> class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    /// Either action may be empty; on-get runs on every object handed out, on-release on every object
    /// taken back.
    explicit ObjectPool(Action pActionOnGet = {}, Action pActionOnRelease = {})
        : mActionOnGet(std::move(pActionOnGet)), mActionOnRelease(std::move(pActionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Hands out an idle object, or a new one when none idles; never nullptr.
    T* Get() {
        T* element = nullptr;
        if (mStack.empty()) {
            auto made = std::make_unique<T>();
            element = made.get();
            mOwned.emplace(element, Slot{std::move(made), false});
            ++mCountAll;
        } else {
            element = mStack.back();
            mStack.pop_back();
            mOwned.at(element).idle = false;
        }
        if (mActionOnGet) {
            mActionOnGet(*element);
        }
        return element;
    }
    /// Takes an object back. An object that already idles is ignored, so that a second release cannot
    /// hand one object to two users later; an object this pool did not make is refused.
    void Release(T* element) {
        auto it = element == nullptr ? mOwned.end() : mOwned.find(element);
        if (it == mOwned.end()) {
            TLogger::Error("ObjectPool: released an object that does not come from this pool");
            assert(false && "object released to a pool that did not make it");
            return;
        }
        if (it->second.idle) {
            return;
        }
        if (mActionOnRelease) {
            mActionOnRelease(*element);
        }
        it->second.idle = true;
        mStack.push_back(element);
    }

    /// Objects made since the start or the last Clear.
    int countAll() const { return mCountAll; }
    /// Idle objects.
    int countInactive() const { return static_cast<int>(mStack.size()); }
    /// countAll() - countInactive(); below 0 when objects handed out before a Clear come back.
    int countActive() const { return mCountAll - countInactive(); }

    /// Destroys the idle objects and restarts countAll at 0; objects still handed out stay valid.
    void Clear() {
        for (T* element : mStack) {
            mOwned.erase(element);
        }
        mStack.clear();
        mCountAll = 0;
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        bool idle;
    };

    std::vector<T*> mStack; // idle objects, the top last
    std::unordered_map<T*, Slot> mOwned;
    int mCountAll = 0;
    Action mActionOnGet;
    Action mActionOnRelease;
};

} // namespace Corvane
