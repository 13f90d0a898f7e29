#pragma once

#include <memory>

namespace engine {

/// Base of everything a Handle can point at. Each instance carries a token whose lifetime is the
/// instance's; copies get a token of their own.
class Tracked {
public:
    Tracked() : mToken(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() = default;

    /// A weak reference that expires when this instance is destroyed.
    std::weak_ptr<char> Token() const { return mToken; }

private:
    std::shared_ptr<char> mToken;
};

/// A non-owning reference to a scene object or component that reads as null once its target has been
/// destroyed (at the end of the frame in which Destroy was called). Main thread only.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(T* target)
        : mTarget(target) { // NOLINT(google-explicit-constructor): handles stand in for pointers
        if (target != nullptr) {
            mToken = static_cast<const Tracked*>(target)->Token();
        }
    }

    /// The target, or nullptr when there is none or it has been destroyed.
    T* Get() const { return mToken.expired() ? nullptr : mTarget; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Handle(); }

private:
    T* mTarget = nullptr;
    std::weak_ptr<char> mToken;
};

} // namespace engine
