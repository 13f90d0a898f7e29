/*
 * Keeps a star pulsing by letting each finished scale tween start the opposite one.
 */
#include "game/ui/ZodiacPoint.h"

#include "engine/tween/Tweens.h"

void ZodiacPoint::Start() {
    MyPingPong(initScaleXY, ScaleXY);
}

void ZodiacPoint::MyPingPong(float from, float to) {
    tweener = engine::Tweens::Scale(GetTransform(), from, time).OnComplete([this, from, to] {
        MyPingPong(to, from);
    });
}
