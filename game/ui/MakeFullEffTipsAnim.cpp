/*
 * Scales the zodiac panel in and out and resets the "new" marks on the way out. The marks live
 * twice, in GameData::redTipsList and on the tiles of the ZodiacCollect beside this component, and
 * PlayOutAnim clears both.
 */
#include "game/ui/MakeFullEffTipsAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/state/GameData.h"
#include "game/ui/ZodiacCollect.h"
#include "game/ui/ZodiacCollectSingleBase.h"

void MakeFullEffTipsAnim::PlayInAnim() {
    // Ends a scale still running, so that a quick close and reopen does not leave two tweens
    // pulling on the same scale.
    engine::Tweens::KillAll(Object());
    engine::Tweens::Scale(Object().GetTransform(), 1.0f, 0.1f);
    PlayClick();
}

void MakeFullEffTipsAnim::PlayOutAnim() {
    engine::Tweens::KillAll(Object());
    engine::Tweens::Scale(Object().GetTransform(), 0.0f, 0.1f);
    PlayClick();
    // Closing the panel is what marks the signs' new points as seen.
    ZodiacCollect* collect = GetComponent<ZodiacCollect>();
    if (collect == nullptr) {
        return;
    }
    for (size_t i = 0; i < collect->zodaicSingleList.size(); ++i) {
        // The two lists are matched by index but may differ in length; a tile past the end of
        // redTipsList is still cleared.
        if (i < GameData::redTipsList.size()) {
            GameData::redTipsList[i] = 0;
        }
        if (ZodiacCollectSingleBase* tile = collect->zodaicSingleList[i].Get()) {
            tile->CheckNewRed(0);
        }
    }
}
