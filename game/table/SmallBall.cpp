/*
 * Sorts what a small ball touches by the volume's tag: the ground, a box of the table or the
 * scoring area. The ground takes the ball off GameData::smallBallList and back to its pool, a box
 * is tallied and raises its events, and the scoring area unlists the ball and feeds the super
 * bonus. The first match wins, so one contact has one outcome.
 */
#include "game/table/SmallBall.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/AudioManager.h"
#include "game/table/BallManager.h"
#include "game/table/BoxTable.h"
#include "game/table/EffectManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/PlayLog.h"
#include "game/table/SceneObjectPool.h"
#include "game/table/Velmoor.h"

#include <algorithm>
#include <any>
#include <string_view>

namespace {

constexpr std::string_view kScoringAreaTag = "effectiveArea";

/// Raises what passing `box` gives.
void RaiseBoxEvent(const BoxTable::Box& box) {
    switch (box.kind) {
    case BoxTable::Kind::SmallSpray:
        Velmoor::eventManager.Invoke(EventKey::AutoSpraySmallBall, {std::any(box.amount)});
        break;
    case BoxTable::Kind::BigSpray:
        // Party time doubles big-ball sprays but not small ones: an amount of 2 is sent as 4.
        Velmoor::eventManager.Invoke(EventKey::AutoSprayBigBall,
                                     {std::any(GameData::PartyTimeTigger ? box.amount * 2 : box.amount)});
        break;
    case BoxTable::Kind::Slots:
        // Each spin is an event of its own, so an amount of 3 raises SlotsTrigger three times.
        for (int i = 0; i < box.amount; ++i) {
            Velmoor::eventManager.Invoke(EventKey::SlotsTrigger, {});
        }
        break;
    }
}

} // namespace

void SmallBall::CollisionState(engine::Collider& collider) {
    const engine::SceneObject& volume = collider.Object();
    if (volume.CompareTag(kGroundTag)) {
        // The same pass drops handles whose ball is already gone.
        std::erase_if(GameData::smallBallList,
                      [this](const engine::Handle<SmallBall>& ball) { return !ball || ball.Get() == this; });
        ReturnInstance();
        return;
    }
    if (const BoxTable::Box* box = Velmoor::boxTable.Find(volume.Tag())) {
        PlayLog::Instance().RecordBoxHit(box->counter);
        RaiseBoxEvent(*box);
        if (EffectManager* effects = Velmoor::effectManager.Get()) {
            effects->LightUpBox(box->light);
        }
        if (AudioManager::Instance != nullptr) {
            AudioManager::Instance->Play("cross", false);
        }
        return;
    }
    if (volume.CompareTag(kScoringAreaTag)) {
        // Counted now, so no longer one of the table's balls (see BigBall: a save must not bring it back
        // above the scoring area).
        std::erase_if(GameData::smallBallList,
                      [this](const engine::Handle<SmallBall>& ball) { return !ball || ball.Get() == this; });
        if (ModelNumberManager* numbers = Velmoor::modelNumberManager.Get()) {
            // The setter takes the new total, not an increment, so the current count is read
            // first.
            numbers->SuperBounsCount(numbers->SuperBounsCount() + GameConstData::SuperBounsBasePower);
        }
        if (EffectManager* effects = Velmoor::effectManager.Get()) {
            effects->BallIntoParticlePlay();
        }
    }
}

void SmallBall::ReturnInstance() {
    if (Velmoor::ballManager && Velmoor::ballManager->smallBallObjectPool) {
        // The pool skips an object already on its stack, so a second ground contact adds no second
        // entry.
        Velmoor::ballManager->smallBallObjectPool->ReturnInstance(&Object());
        return;
    }
    // Without a pool to go back to, the ball still leaves play.
    Object().SetActive(false);
}
