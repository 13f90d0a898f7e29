/*
 * Shows a party-time explanation and starts party time when the first-trigger showing is closed.
 * Show keeps the kind of showing in ifInitiative until OnCloseClick needs it. Bind runs from Awake
 * or Show, whichever is first, and hooks up the close button once.
 */
#include "game/ui/GuidePartyTime.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/table/PartyTimeManager.h"
#include "game/ui/UiBinding.h"

void GuidePartyTime::Awake() {
    Bind();
}

void GuidePartyTime::Show(bool isShow, bool initiative) {
    Bind();
    ifInitiative = initiative;
    Object().SetActive(isShow);
}

void GuidePartyTime::Bind() {
    if (mBound) {
        return;
    }
    mBound = true;
    UiBinding::OnClick(Object().FindDescendant("btn_guide_partyTimeClose"), "GuidePartyTime",
                       "btn_guide_partyTimeClose", UiBinding::Call(*this, &GuidePartyTime::OnCloseClick));
}

void GuidePartyTime::OnCloseClick() {
    if (ifInitiative) {
        Object().SetActive(false);
        return;
    }
    // The key is stored and the guide hidden before party time is triggered, so TiggerPartyTime
    // already finds both done.
    GetEngine().Settings().SetInt(kFirstKey, 1);
    Object().SetActive(false);
    PartyTimeManager::Instance().TiggerPartyTime();
}
