#pragma once

#include "framework/core/ExList.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace Corvane {

/// A dictionary that also keeps its values in insertion order. The order list is kept by value: when two
/// keys hold equal values, replacing or removing one of them touches the first equal value in the list.
template <typename K, typename V> class ListDictionary {
public:
    /// An empty dictionary with room for `capacity` entries before it grows.
    explicit ListDictionary(std::size_t capacity = ExList<V>::kDefaultCapacity) : mList(capacity) {
        mDic.reserve(capacity);
    }

    /// Adds the key, or replaces its value in place (the value keeps its position in the list).
    void Add(const K& pKey, V pValue) {
        auto it = mDic.find(pKey);
        if (it == mDic.end()) {
            mDic.emplace(pKey, pValue);
            mList.Add(std::move(pValue));
            return;
        }
        const int index = mList.IndexOf(it->second);
        it->second = pValue;
        if (index >= 0) {
            mList.Set(static_cast<std::size_t>(index), std::move(pValue));
        }
    }
    /// Removes the key and its value; nothing when the key is missing.
    void Remove(const K& pKey) {
        auto it = mDic.find(pKey);
        if (it == mDic.end()) {
            return;
        }
        mList.Remove(it->second);
        mDic.erase(it);
    }

    /// Whether the key is present.
    bool Contains(const K& pKey) const { return mDic.find(pKey) != mDic.end(); }
    /// Copies the key's value to pValue; false (pValue untouched) when the key is missing.
    bool TryGetValue(const K& pKey, V& pValue) const {
        auto it = mDic.find(pKey);
        if (it == mDic.end()) {
            return false;
        }
        pValue = it->second;
        return true;
    }
    /// The key's value, or the default value of V when the key is missing.
    V GetByKey(const K& pKey) const {
        auto it = mDic.find(pKey);
        return it == mDic.end() ? V{} : it->second;
    }
    /// Position of the key's value in the insertion-ordered list, -1 when the key is missing.
    int GetIndexByKey(const K& pKey) const {
        auto it = mDic.find(pKey);
        return it == mDic.end() ? -1 : mList.IndexOf(it->second);
    }
    /// The value at this position of the list, or the default value of V outside 0 … Count() - 1.
    V GetByIndex(int pIndex) const {
        if (pIndex < 0 || pIndex >= Count()) {
            return V{};
        }
        return mList.Get(static_cast<std::size_t>(pIndex));
    }

    /// Number of keys.
    int Count() const { return static_cast<int>(mDic.size()); }
    /// The values in insertion order.
    const ExList<V>& GetList() const { return mList; }
    /// Empties the dictionary and its list.
    void Clear() {
        mDic.clear();
        mList.Clear();
    }
    /// Empties both and gives their memory back.
    void Dispose() {
        mDic = {};
        mList = ExList<V>(0);
    }

private:
    std::unordered_map<K, V> mDic;
    ExList<V> mList;
};

} // namespace Corvane
