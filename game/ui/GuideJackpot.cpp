#include "game/ui/GuideJackpot.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/table/JackpotManager.h"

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
            text->SetText(std::to_string(static_cast<int>(GameConstData::JackpotTime - 1)));
        }
    }
}

void GuideJackpot::Bind() {
    if (mBound) {
        return;
    }
    mBound = true;
    if (engine::SceneObject* text = Object().FindDescendant("txt_guide_jackpot")) {
        txt_guide_jackpot = text->GetComponent<engine::Text>();
    }
    engine::SceneObject* close = Object().FindDescendant("btn_guide_jackpotClose");
    engine::Button* button = close != nullptr ? close->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    engine::Handle<GuideJackpot> self(this);
    button->OnClick().AddListener([self] {
        if (self) {
            self->OnCloseClick();
        }
    });
}

void GuideJackpot::OnCloseClick() {
    if (ifInitiative) {
        Object().SetActive(false);
        return;
    }
    // The key first: the jackpot start below only runs once it sees the guide as seen.
    GetEngine().Settings().SetInt(kFirstKey, 1);
    Object().SetActive(false);
    JackpotManager::Instance().TiggerJackpotTimeLight();
}
