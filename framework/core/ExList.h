#pragma once

#include "framework/core/TLogger.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {

/// A growable list with stack and queue operations. Reads past either end give the default value of T
/// (0, nullptr, empty) instead of failing, which callers of the pop and peek operations rely on.
template <typename T> class ExList {
public:
    static constexpr std::size_t kDefaultCapacity = 10;

    /// An empty list with room for `capacity` elements before it grows.
    explicit ExList(std::size_t capacity = kDefaultCapacity) { mItems.reserve(capacity); }

    /// Appends an element.
    void Add(T pObj) { mItems.push_back(std::move(pObj)); }
    /// Appends only when the list does not hold an equal element yet; returns whether it appended.
    bool AddNoMul(T pObj) {
        if (Contains(pObj)) {
            return false;
        }
        mItems.push_back(std::move(pObj));
        return true;
    }
    /// Removes the first element equal to pObj; returns whether there was one.
    bool Remove(const T& pObj) {
        auto it = std::find(mItems.begin(), mItems.end(), pObj);
        if (it == mItems.end()) {
            return false;
        }
        mItems.erase(it);
        return true;
    }
    /// Removes the element at `index`.
    void RemoveAt(std::size_t index) {
        if (index >= mItems.size()) {
            Misuse("RemoveAt", index);
            return;
        }
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
    }
    /// Replaces the element at `index`.
    void Set(std::size_t index, T pObj) {
        if (index >= mItems.size()) {
            Misuse("Set", index);
            return;
        }
        mItems[index] = std::move(pObj);
    }
    /// Removes every element (the capacity stays).
    void Clear() { mItems.clear(); }

    /// Position of the first element equal to pObj, or -1.
    int IndexOf(const T& pObj) const {
        auto it = std::find(mItems.begin(), mItems.end(), pObj);
        return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
    }
    /// Whether an element equal to pObj is in the list.
    bool Contains(const T& pObj) const {
        return std::find(mItems.begin(), mItems.end(), pObj) != mItems.end();
    }
    /// The element at `index`; the default value (and an error line) when out of range.
    T Get(std::size_t index) const {
        if (index >= mItems.size()) {
            Misuse("Get", index);
            return T{};
        }
        return mItems[index];
    }
    /// Removes and returns the last or first element; the default value when empty.
    T PopLast() {
        if (mItems.empty()) {
            return T{};
        }
        T last = std::move(mItems.back());
        mItems.pop_back();
        return last;
    }
    T PopFirst() {
        if (mItems.empty()) {
            return T{};
        }
        T first = std::move(mItems.front());
        mItems.erase(mItems.begin());
        return first;
    }
    /// Returns the last or first element without removing it; the default value when empty.
    T GetLast() const { return mItems.empty() ? T{} : mItems.back(); }
    T GetFirst() const { return mItems.empty() ? T{} : mItems.front(); }

    /// Sorts with `less`; equal elements keep their order.
    template <typename Less> void Sort(Less less) { std::stable_sort(mItems.begin(), mItems.end(), less); }

    /// Number of elements.
    std::size_t Count() const { return mItems.size(); }
    /// Whether the list has no elements.
    bool Empty() const { return mItems.empty(); }
    /// Iteration in list order, for range-for loops.
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }
    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }

private:
    void Misuse(const char* operation, std::size_t index) const {
        TLogger::Error(std::string("ExList::") + operation + ": index " + std::to_string(index) +
                       " is out of range (count " + std::to_string(mItems.size()) + ")");
        assert(false && "ExList index out of range");
    }

    std::vector<T> mItems;
};

} // namespace Corvane
