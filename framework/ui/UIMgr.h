#pragma once

#include "framework/core/IManager.h"
#include "framework/ui/UViewBase.h"
#include "framework/ui/UViewFactory.h"
#include "framework/ui/UViewLoader.h"

namespace Corvane {

/// The view manager: opens, hides and closes views by type on the canvas of their layer. Main thread only.
class UIMgr : public IManager {
public:
    static UIMgr& instance();
    int priority() const override { return 10; }
    void ClearData(ClearState /*pState*/) override {}

    /// Enters UIMgr, WinMgr and SceneMgr in the manager registry; later calls do nothing. The program
    /// calls it once at load, before its first scene.
    static void RegisterManagers();

    /// Shows the view of type T: loads and instantiates it first when needed (OnInit then runs once).
    /// Nothing while it shows or when its OnOpenRequest says no.
    template <typename T> void Open() { OpenView(UViewFactory::Get<T>()); }
    /// Loads and instantiates the view of type T without showing it.
    template <typename T> void PreLoad() { UViewLoader::Load(UViewFactory::Get<T>(), OnPreLoadBack); }
    /// Switches the opened view of type T off (state Hide), then OnHide.
    template <typename T> void Hide() {
        if (T* view = UViewFactory::Find<T>()) {
            RawHide(view);
            view->OnHide();
        }
    }
    /// OnClose, then destroys the opened view of type T's object (state None) and forgets it as opened.
    template <typename T> void Close() {
        if (T* view = UViewFactory::Find<T>()) {
            view->OnClose();
            UViewLoader::Unload(view);
            UViewFactory::Remove<T>();
        }
    }
    /// Close for every opened view of the same module as the opened view of type T.
    template <typename T> void Dispose() {
        if (T* view = UViewFactory::Find<T>()) {
            DisposeModule(view);
        }
    }

    /// Switches the view's object on; state Showing.
    void RawShow(UViewBase* pView);
    /// Switches the view's object off; state Hide.
    void RawHide(UViewBase* pView);
    /// The load call-back of Open: state Inited, recorded as opened, OnInit, RawShow.
    static void OnOpenedUI(UViewBase* pView);
    /// The load call-back of PreLoad: nothing.
    static void OnPreLoadBack(UViewBase* /*pView*/) {}

private:
    void OpenView(UViewBase* pView);
    void DisposeModule(UViewBase* pView);
};

} // namespace Corvane
