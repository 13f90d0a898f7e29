#include "game/ui/GuideRedeem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"

void GuideRedeem::Awake() {
    engine::SceneObject* go = Object().FindDescendant("btn_guid_redeem");
    engine::Button* button = go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    engine::Handle<GuideRedeem> self(this);
    button->OnClick().AddListener([self] {
        if (self) {
            self->OnRedeemClick();
        }
    });
}

void GuideRedeem::OnRedeemClick() {
    Object().SetActive(false);
    PopManager* pop = Velmoor::popManager.Get();
    if (pop != nullptr) {
        pop->OnCollectClick();
    }
    GetEngine().Settings().SetInt(kFirstKey, 1);
    if (pop != nullptr) {
        engine::SetActive(pop->skeleton_hand, true);
    }
}
