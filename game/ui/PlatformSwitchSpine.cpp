/*
 * Counts calls and flips the hand's visibility on calls 5, 10, 15 and so on.
 */
#include "game/ui/PlatformSwitchSpine.h"

#include "engine/core/SceneObject.h"

void PlatformSwitchSpine::Show() {
    ++index;
    engine::SceneObject* hand = skeleton_hand_switch.Get(Object());
    if (index % 5 == 0 && hand != nullptr) {
        hand->SetActive(!hand->ActiveSelf());
    }
}
