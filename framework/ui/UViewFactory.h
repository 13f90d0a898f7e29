#pragma once

#include "framework/core/ListDictionary.h"
#include "framework/ui/UViewBase.h"

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace Corvane {

/// The views of the program by type: every view ever made (mCacheUI, which owns them) and the views that
/// have been opened (mOpenedUI). Main thread only.
class UViewFactory {
public:
    /// The cached view of type T, made (state None) on first request.
    template <typename T> static T* Get() {
        const std::type_index key(typeid(T));
        if (UViewBase* found = mCacheUI().GetByKey(key)) {
            return static_cast<T*>(found);
        }
        auto view = std::make_unique<T>();
        T* raw = view.get();
        raw->uiEvent.SetOwer(*raw);
        mCacheUI().Add(key, raw);
        Owned().emplace(key, std::move(view));
        return raw;
    }
    /// The opened view of type T, or nullptr.
    template <typename T> static T* Find() {
        return static_cast<T*>(mOpenedUI().GetByKey(std::type_index(typeid(T))));
    }
    /// Forgets the opened view of type T.
    template <typename T> static void Remove() { mOpenedUI().Remove(std::type_index(typeid(T))); }
    /// Records the view as opened when no view of its type is.
    static void AddOpen(UViewBase* pView);
    /// The opened views of the same module as pView, in opening order.
    static std::vector<UViewBase*> FindModules(const UViewBase* pView);
    /// Forgets the opened views of the same module as pView.
    static void RemoveModules(const UViewBase* pView);
    /// Forgets every view (the views of an engine that has gone).
    static void ClearData();

    /// Every view ever made, in creation order.
    static ListDictionary<std::type_index, UViewBase*>& mCacheUI();
    /// The opened views, in opening order.
    static ListDictionary<std::type_index, UViewBase*>& mOpenedUI();

private:
    static std::map<std::type_index, std::unique_ptr<UViewBase>>& Owned();
};

} // namespace Corvane
