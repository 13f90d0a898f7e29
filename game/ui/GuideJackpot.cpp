/*
 * Shows a jackpot explanation and, when it was not opened as help, starts the held-back jackpot on
 * closing. Show records in ifInitiative which of the two it is, and OnCloseClick reads that flag
 * to choose its path. Awake and Show both call Bind, so the panel works whichever comes first.
 */
#include "game/ui/GuideJackpot.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/table/JackpotManager.h"
#include "game/ui/UiBinding.h"

#include <string>

void GuideJackpot::Awake() {
    Bind();
}

void GuideJackpot::Show(bool isShow, bool initiative) {
    Bind();
    ifInitiative = initiative;
    Object().SetActive(isShow);
    if (isShow) {
        if (engine::Text* text = txt_guide_jackpot.Get()) {
            // The cast drops any fraction: a JackpotTime of 31 shows "30".
            text->SetText(std::to_string(static_cast<int>(GameConstData::JackpotTime - 1)));
        }
    }
}

void GuideJackpot::Bind() {
    if (mBound) {
        return;
    }
    // Keeps a second call from binding the close button again.
    mBound = true;
    if (engine::SceneObject* text = Object().FindDescendant("txt_guide_jackpot")) {
        txt_guide_jackpot = text->GetComponent<engine::Text>();
    }
    UiBinding::OnClick(Object().FindDescendant("btn_guide_jackpotClose"), "GuideJackpot",
                       "btn_guide_jackpotClose", UiBinding::Call(*this, &GuideJackpot::OnCloseClick));
}

void GuideJackpot::OnCloseClick() {
    // Help leaves both the stored key and the jackpot alone, so reading it early does not use up
    // the first-trigger guide.
    if (ifInitiative) {
        Object().SetActive(false);
        return;
    }
    // The key first: the jackpot start below only runs once it sees the guide as seen.
    GetEngine().Settings().SetInt(kFirstKey, 1);
    Object().SetActive(false);
    JackpotManager::Instance().TiggerJackpotTimeLight();
}
