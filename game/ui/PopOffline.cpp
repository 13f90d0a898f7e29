/*
 * Fills the offline texts from GameData just before the popup opens and pays the credit out on
 * closing. The confirm button only calls PlayOutAnim, and that override starts the base
 * out-animation and then runs CreditBalls, so closing and paying stay one path. A new way to close
 * has to go through PlayOutAnim too, or the balls are not handed over.
 */
#include "game/ui/PopOffline.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/UiBinding.h"

#include <algorithm>
#include <string>

void PopOffline::Awake() {
    EffTipsAnim::Awake();
    if (engine::SceneObject* time = Object().FindDescendant("offline_time")) {
        offline_time = time->GetComponent<engine::Text>();
    }
    if (engine::SceneObject* count = Object().FindDescendant("addCount")) {
        addCount = count->GetComponent<engine::Text>();
    }
    btn_confirm = Object().FindDescendant("btn_confirm");
    UiBinding::OnClick(btn_confirm.Get(), "PopOffline", "btn_confirm",
                       UiBinding::Call(*this, &PopOffline::OnConfirmClick));
}

void PopOffline::PlayInAnim() {
    if (engine::Text* text = addCount.Get()) {
        text->SetText(std::to_string(GameData::offlineAddBall));
    }
    if (engine::Text* text = offline_time.Get()) {
        text->SetText(GameData::offlineTime);
    }
    EffTipsAnim::PlayInAnim();
}

void PopOffline::PlayOutAnim() {
    EffTipsAnim::PlayOutAnim();
    CreditBalls();
}

void PopOffline::OnConfirmClick() {
    PlayOutAnim();
}

void PopOffline::CreditBalls() {
    // With nothing to credit, the popup closes without touching the counter.
    if (GameData::offlineAddBall <= 0) {
        return;
    }
    const int credited = GameSaveData::Instance().CreditOfflineBalls();
    if (ModelNumberManager* numbers = Velmoor::modelNumberManager.Get()) {
        // The credit is worked out from the stored count; the counter may already hold more.
        numbers->NormalBallCount(std::max(numbers->NormalBallCount(), credited));
    }
}
