#include "game/table/SmallBall.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/AudioManager.h"
#include "game/table/BallManager.h"
#include "game/table/EffectManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/PlayLog.h"
#include "game/table/SceneObjectPool.h"
#include "game/table/Velmoor.h"

#include <algorithm>
#include <any>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view kScoringAreaTag = "effectiveArea";

/// What passing one of the seven boxes does: the event it raises and the light it turns on.
struct BoxAction {
    std::string_view tag;
    int eventCode;
    int light;
};

constexpr std::array<BoxAction, 7> kBoxes = {{
    {"box1", EventKey::AutoSpraySmallBall, 0},
    {"box2", EventKey::AutoSprayBigBall, 1},
    {"box3", EventKey::AutoSpraySmallBall, 2},
    {"box4", EventKey::SlotsTrigger, 3},
    {"box5", EventKey::AutoSpraySmallBall, 4},
    {"box6", EventKey::AutoSprayBigBall, 5},
    {"box7", EventKey::AutoSpraySmallBall, 6},
}};

/// The argument array of a box's event.
EventMgr::Param BoxParam(int eventCode) {
    if (eventCode == EventKey::AutoSpraySmallBall) {
        return {std::any(GameConstData::AutoSpraySmallBallCount)};
    }
    if (eventCode == EventKey::AutoSprayBigBall) {
        const int count = GameConstData::AutoSprayBigBallCount;
        return {std::any(GameData::PartyTimeTigger ? count * 2 : count)};
    }
    return {};
}

} // namespace

void SmallBall::CollisionState(engine::Collider& collider) {
    const engine::SceneObject& volume = collider.Object();
    if (volume.CompareTag(kGroundTag)) {
        std::erase_if(GameData::smallBallList,
                      [this](const engine::Handle<SmallBall>& ball) { return !ball || ball.Get() == this; });
        ReturnInstance();
        return;
    }
    for (const BoxAction& box : kBoxes) {
        if (volume.CompareTag(box.tag)) {
            PlayLog::Instance().RecordBoxHit(static_cast<int>(&box - kBoxes.data()));
            Velmoor::eventManager.Invoke(box.eventCode, BoxParam(box.eventCode));
            if (EffectManager* effects = Velmoor::effectManager.Get()) {
                effects->LightUpBox(box.light);
            }
            if (AudioManager::Instance != nullptr) {
                AudioManager::Instance->Play("cross", false);
            }
            return;
        }
    }
    if (volume.CompareTag(kScoringAreaTag)) {
        // Counted now, so no longer one of the table's balls (see BigBall: a save must not bring it back
        // above the scoring area).
        std::erase_if(GameData::smallBallList,
                      [this](const engine::Handle<SmallBall>& ball) { return !ball || ball.Get() == this; });
        if (ModelNumberManager* numbers = Velmoor::modelNumberManager.Get()) {
            numbers->SuperBounsCount(numbers->SuperBounsCount() + GameConstData::SuperBounsBasePower);
        }
        if (EffectManager* effects = Velmoor::effectManager.Get()) {
            effects->BallIntoParticlePlay();
        }
    }
}

void SmallBall::ReturnInstance() {
    if (Velmoor::ballManager && Velmoor::ballManager->smallBallObjectPool) {
        Velmoor::ballManager->smallBallObjectPool->ReturnInstance(&Object());
        return;
    }
    // Without a pool to go back to, the ball still leaves play.
    Object().SetActive(false);
}
