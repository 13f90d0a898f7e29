#pragma once

#include <memory>
#include <utility>

namespace engine {

/// An owning pointer that a copy leaves empty. Components are cloned through their copy constructors;
/// the Bullet objects a live component holds belong to that instance alone, so a clone starts without
/// them and makes its own when it is enabled.
template <class T>
class NotCopied {
public:
    NotCopied() = default;
    NotCopied(const NotCopied& /*other*/) {}
    NotCopied& operator=(const NotCopied& /*other*/) {
        mPtr.reset();
        return *this;
    }
    NotCopied(NotCopied&&) = default;
    NotCopied& operator=(NotCopied&&) = default;
    ~NotCopied() = default;

    /// Takes ownership of `p` (nullptr empties it).
    void Reset(T* p = nullptr) { mPtr.reset(p); }
    void Reset(std::unique_ptr<T> p) { mPtr = std::move(p); }
    T* Get() const { return mPtr.get(); }
    T* operator->() const { return mPtr.get(); }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

private:
    std::unique_ptr<T> mPtr;
};

} // namespace engine
