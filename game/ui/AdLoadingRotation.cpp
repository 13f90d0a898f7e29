/*
 * Turns its object by a fixed step each frame: at speed -5 a full turn takes 72 frames.
 */
#include "game/ui/AdLoadingRotation.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace engine;

void AdLoadingRotation::Update() {
    Transform& transform = GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() * Quaternion::Euler(Vector3(0.0f, 0.0f, speed)));
}
