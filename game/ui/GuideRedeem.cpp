/*
 * Leads a new player from the guide to the redemption popup with one button. The tap goes through
 * PopManager::OnCollectClick, the same handler the balance buttons use, so it is also reported to
 * the statistics.
 */
#include "game/ui/GuideRedeem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"
#include "game/ui/UiBinding.h"

void GuideRedeem::Awake() {
    UiBinding::OnClick(Object().FindDescendant("btn_guid_redeem"), "GuideRedeem", "btn_guid_redeem",
                       UiBinding::Call(*this, &GuideRedeem::OnRedeemClick));
}

void GuideRedeem::OnRedeemClick() {
    Object().SetActive(false);
    PopManager* pop = Velmoor::popManager.Get();
    // Without a game screen the popup and the hint are skipped, but the key is still stored.
    if (pop != nullptr) {
        pop->OnCollectClick();
    }
    GetEngine().Settings().SetInt(kFirstKey, 1);
    if (pop != nullptr) {
        engine::SetActive(pop->skeleton_hand, true);
    }
}
