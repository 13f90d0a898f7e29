#include "game/ui/ZodiacTipSpine.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SkeletonAnimation.h"

void ZodiacTipSpine::Awake() {
    if (!sgp) {
        sgp = GetComponent<engine::SkeletonAnimation>();
    }
    red = Object().FindChild("red");
    // Hidden as soon as it exists rather than at the first frame: a point won in between must keep its dot.
    SetRed(false);
}

void ZodiacTipSpine::LoopPlay() {
    if (engine::SkeletonAnimation* skeleton = sgp.Get()) {
        skeleton->SetAnimation(0, kAnimation, true);
    }
    SetRed(true);
}

void ZodiacTipSpine::OncePlay() {
    if (engine::SkeletonAnimation* skeleton = sgp.Get()) {
        skeleton->SetAnimation(0, kAnimation, false);
    }
    SetRed(false);
}

void ZodiacTipSpine::Stop() {
    if (engine::SkeletonAnimation* skeleton = sgp.Get()) {
        skeleton->ClearTracks();
    }
    SetRed(false);
}

void ZodiacTipSpine::SetRed(bool shown) {
    engine::SetActive(red, shown);
}
