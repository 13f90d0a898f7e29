/*
 * Runs a gift panel whose claim button pays out once its lock has run off. Show stores the offer,
 * locks the button through openPanel and starts UnlockClaim, which lifts the lock after the wait.
 * OnGiveClick pays through PopManager and then hides the panel with another Show call. Bind is
 * reached from both Awake and Show, and mBound lets only the first call through.
 */
#include "game/ui/FreeGift.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/ConfigData.h"
#include "game/state/Emun.h"
#include "game/table/Velmoor.h"
#include "game/ui/NumberText.h"
#include "game/ui/PopManager.h"
#include "game/ui/UiBinding.h"

#include <string>

namespace {

void CreditDollars(int cents) {
    if (PopManager* pop = Velmoor::popManager.Get()) {
        pop->CheckSlotsAwardState(Emun::AwardType::DOLLAR, cents);
    }
}

} // namespace

void FreeGift::Awake() {
    Bind();
}

void FreeGift::Update() {
    if (engine::SceneObject* light = rotationBg.Get()) {
        // Built once and reused; at -0.9 degrees a frame the light needs 400 frames for a full
        // turn, so its speed follows the frame rate.
        static const engine::Quaternion kTurn =
            engine::Quaternion::Euler(engine::Vector3(0.0f, 0.0f, kRotationPerFrame));
        engine::Transform& t = light->GetTransform();
        t.SetLocalRotation(t.LocalRotation() * kTurn);
    }
}

void FreeGift::Show(bool isShow, int giveDollar, bool ifGiveDollar) {
    Bind();
    giveDollars = giveDollar;
    openPanel = true;
    ifGive = ifGiveDollar;
    if (engine::Text* text = mAmountText.Get()) {
        // The offer is in cents: 1250 reads "$12.50".
        text->SetText("$" + NumberText::TwoDecimals(giveDollar / 100.0));
    }
    Object().SetActive(isShow);
    if (isShow) {
        // A gift shown again while its lock runs gets its full lock time.
        StopRoutine(mUnlock);
        mUnlock = StartRoutine(UnlockClaim());
    }
}

void FreeGift::Bind() {
    if (mBound) {
        return;
    }
    // Set before the lookups, so a child that is not found is not searched for again.
    mBound = true;
    rotationBg = Object().FindDescendant("rotationBg");
    if (engine::SceneObject* amount = Object().FindDescendant("txt_guide_paypal")) {
        mAmountText = amount->GetComponent<engine::Text>();
    }
    UiBinding::OnClick(Object().FindDescendant("btn_guide_give"), "FreeGift", "btn_guide_give",
                       UiBinding::Call(*this, &FreeGift::OnGiveClick));
}

void FreeGift::OnGiveClick() {
    if (openPanel) {
        return;
    }
    if (ifGive) {
        // The welcome gift pays the configured amount, not giveDollars, which only fed the text.
        CreditDollars(ConfigData::Instance().startGiveDollar);
        GetEngine().Settings().SetInt(kFirstGiveKey, 1);
    } else {
        CreditDollars(giveDollars);
    }
    // Comes after the payment because it overwrites giveDollars and ifGive. It also sets openPanel
    // again without starting an unlock, so a further tap pays nothing until the next showing.
    Show(false, 0, true);
}

engine::Routine FreeGift::UnlockClaim() {
    co_await engine::Wait(kUnlockSeconds);
    openPanel = false;
}
