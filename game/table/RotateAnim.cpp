/*
 * Turns the object by multiplying a z-axis step onto its local rotation each update, scaled by
 * frame time so the speed does not follow frame rate.
 */
#include "game/table/RotateAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace TLEngine {

void RotateAnim::Update() {
    engine::Transform& transform = GetTransform();
    const float degrees = speed * GetEngine().GetClock().DeltaTime();
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::Quaternion::AngleAxis(degrees, engine::Vector3::Forward()));
}

} // namespace TLEngine
