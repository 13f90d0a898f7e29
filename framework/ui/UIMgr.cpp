/*
 * Drives views through opening, hiding and closing by checking their state and switching their
 * scene object. An open request either switches an existing object on or goes to the loader, whose
 * call-back records the view, initialises it and then shows it. The state and the object are
 * checked together, because a view can outlive its object.
 */
#include "framework/ui/UIMgr.h"

#include "framework/core/ManagerRegister.h"
#include "framework/ui/SceneMgr.h"
#include "framework/ui/WinMgr.h"

namespace Corvane {

UIMgr& UIMgr::instance() {
    static UIMgr sInstance;
    return sInstance;
}

void UIMgr::RegisterManagers() {
    // The static's initialiser runs once per program, so repeated calls cannot enter a manager
    // twice.
    static const bool sRegistered = [] {
        ManagerRegister::Add(&UIMgr::instance());
        ManagerRegister::Add(&WinMgr::instance());
        ManagerRegister::Add(&SceneMgr::instance());
        return true;
    }();
    (void)sRegistered;
}

void UIMgr::OpenView(UViewBase* pView) {
    // A view marked Showing whose object has gone falls through and is loaded again.
    if (pView->uiLifeState == ULifeState::Showing && pView->viewObject.Get() != nullptr) {
        return;
    }
    if (!pView->OnOpenRequest()) {
        return;
    }
    // A view already opened once is only switched on again, so OnInit does not run a second time.
    if ((pView->uiLifeState == ULifeState::Inited || pView->uiLifeState == ULifeState::Hide) &&
        pView->viewObject.Get() != nullptr) {
        RawShow(pView);
        return;
    }
    UViewLoader::Load(pView, OnOpenedUI);
}

void UIMgr::RawShow(UViewBase* pView) {
    if (engine::SceneObject* go = pView->viewObject.Get()) {
        go->SetActive(true);
        pView->uiLifeState = ULifeState::Showing;
    }
}

void UIMgr::RawHide(UViewBase* pView) {
    if (engine::SceneObject* go = pView->viewObject.Get()) {
        go->SetActive(false);
        pView->uiLifeState = ULifeState::Hide;
    }
}

void UIMgr::OnOpenedUI(UViewBase* pView) {
    pView->uiLifeState = ULifeState::Inited;
    UViewFactory::AddOpen(pView);
    // Runs before RawShow, so the view is set up before this code switches its object on.
    pView->OnInit();
    instance().RawShow(pView);
}

void UIMgr::DisposeModule(UViewBase* pView) {
    for (UViewBase* view : UViewFactory::FindModules(pView)) {
        // OnClose comes before Unload so that the view can still reach its object while it cleans
        // up.
        view->OnClose();
        UViewLoader::Unload(view);
    }
    UViewFactory::RemoveModules(pView);
}

} // namespace Corvane
