/*
 * Decides from a panel's state what opening or hiding means, then lets the panel's own hooks
 * change that state. A first opening is deferred through initCallback; later ones go straight to
 * RawShow. The mask count rises in RawShow and falls in HidePanel.
 */
#include "framework/ui/PanelMgr.h"

#include "engine/core/SceneObject.h"
#include "framework/ui/PanelBase.h"

namespace Corvane {

void PanelMgr::ToFront(PanelBase* pPanel) {
    engine::SceneObject& go = pPanel->Object();
    if (engine::SceneObject* parent = go.Parent()) {
        go.SetSiblingIndex(parent->ChildCount() - 1);
    }
}

void PanelMgr::OpenPanel(PanelBase* pPanel) {
    if (pPanel == nullptr) {
        return;
    }
    const PanelState state = pPanel->data.state;
    // A running animation ends by setting its own state, so a request made meanwhile is dropped,
    // not queued.
    if (state == PanelState::EaseIn || state == PanelState::EaseOut) {
        return;
    }
    if (state == PanelState::Show) {
        ToFront(pPanel);
        pPanel->Object().SetActive(true);
        pPanel->OnShow();
        return;
    }
    if (pPanel->data.hasInit) {
        RawShow(pPanel);
        return;
    }
    // The panel's Start runs OnInit, which calls RawShow. Opening again before that only stores
    // the same callback, so the panel is still shown and counted once.
    pPanel->initCallback = RawShow;
    pPanel->Object().SetActive(true);
}

void PanelMgr::OpenPanel(PanelBase* pPanel, std::vector<std::any> pParam) {
    if (pPanel != nullptr) {
        // Stored before the state is looked at, so the arguments are replaced even when the open
        // itself is ignored.
        pPanel->data.param = std::move(pParam);
    }
    OpenPanel(pPanel);
}

void PanelMgr::RawShow(PanelBase* pPanel) {
    ToFront(pPanel);
    pPanel->OnAnimInBegin();
    // With an animation OnShow runs while the state is still EaseIn; without one it is already
    // Show.
    pPanel->OnShow();
    if (pPanel->data.isMask) {
        ++sMaskCount;
    }
}

void PanelMgr::HidePanel(PanelBase* pPanel, bool pUseAnim) {
    if (pPanel == nullptr) {
        return;
    }
    const PanelState state = pPanel->data.state;
    if (state == PanelState::EaseOut || state == PanelState::Hide) {
        return;
    }
    // Only a panel that has been shown was counted; one never shown must not take the count below 0.
    const bool counted = state == PanelState::EaseIn || state == PanelState::Show;
    // Both branches change the state, which is why `counted` was worked out beforehand.
    if (pUseAnim) {
        pPanel->OnAnimOutBegin();
    } else {
        pPanel->OnAnimOutEnd();
    }
    if (pPanel->data.isMask && counted && sMaskCount > 0) {
        --sMaskCount;
    }
}

bool PanelMgr::IsShow(const PanelBase* pPanel) {
    return pPanel != nullptr && pPanel->data.state == PanelState::Show;
}

} // namespace Corvane
