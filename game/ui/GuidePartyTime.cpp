#include "game/ui/GuidePartyTime.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/table/PartyTimeManager.h"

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
    engine::SceneObject* close = Object().FindDescendant("btn_guide_partyTimeClose");
    engine::Button* button = close != nullptr ? close->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    engine::Handle<GuidePartyTime> self(this);
    button->OnClick().AddListener([self] {
        if (self) {
            self->OnCloseClick();
        }
    });
}

void GuidePartyTime::OnCloseClick() {
    if (ifInitiative) {
        Object().SetActive(false);
        return;
    }
    GetEngine().Settings().SetInt(kFirstKey, 1);
    Object().SetActive(false);
    PartyTimeManager::Instance().TiggerPartyTime();
}
