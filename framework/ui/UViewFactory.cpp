/*
 * Keeps one view per concrete type in three function-local statics: Owned holds the objects, while
 * the cached and opened lists hold plain pointers to them. Removing a view from the opened list
 * therefore leaves the object alive for the next Get.
 */
#include "framework/ui/UViewFactory.h"

namespace Corvane {

std::map<std::type_index, std::unique_ptr<UViewBase>>& UViewFactory::Owned() {
    static std::map<std::type_index, std::unique_ptr<UViewBase>> sOwned;
    return sOwned;
}

ListDictionary<std::type_index, UViewBase*>& UViewFactory::mCacheUI() {
    static ListDictionary<std::type_index, UViewBase*> sCache;
    return sCache;
}

ListDictionary<std::type_index, UViewBase*>& UViewFactory::mOpenedUI() {
    static ListDictionary<std::type_index, UViewBase*> sOpened;
    return sOpened;
}

void UViewFactory::AddOpen(UViewBase* pView) {
    if (pView == nullptr) {
        return;
    }
    // typeid of the dereferenced view gives its real class, not UViewBase, so the key matches the
    // one Find<T> and Remove<T> build.
    const std::type_index key(typeid(*pView));
    if (!mOpenedUI().Contains(key)) {
        mOpenedUI().Add(key, pView);
    }
}

std::vector<UViewBase*> UViewFactory::FindModules(const UViewBase* pView) {
    std::vector<UViewBase*> found;
    if (pView == nullptr) {
        return found;
    }
    const std::string module = pView->moduleName();
    for (int i = 0; i < mOpenedUI().Count(); ++i) {
        UViewBase* view = mOpenedUI().GetByIndex(i);
        if (view != nullptr && view->moduleName() == module) {
            found.push_back(view);
        }
    }
    return found;
}

void UViewFactory::RemoveModules(const UViewBase* pView) {
    // FindModules returns its own vector, so removing entries here does not upset a walk by index
    // over the opened list.
    for (UViewBase* view : FindModules(pView)) {
        mOpenedUI().Remove(std::type_index(typeid(*view)));
    }
}

void UViewFactory::ClearData() {
    // Both pointer lists are emptied before the views they point to are destroyed.
    mOpenedUI().Clear();
    mCacheUI().Clear();
    Owned().clear();
}

} // namespace Corvane
