/*
 * Builds an endless two-step bobbing sequence around the height the object has at the call.
 */
#include "framework/ui/TweenUtil.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Corvane {

engine::Sequence TweenUtil::UpDown(engine::Transform& transform, float offset, float time) {
    engine::Vector3 start = transform.LocalPosition();
    const float y = start.y;
    // Starting at the bottom makes each loop end where it began, without a jump: y 10 and offset 2
    // give 8, 12, 8.
    start.y = y - offset;
    transform.SetLocalPosition(start);
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(engine::Tweens::MoveLocalY(transform, y + offset, time).SetEase(engine::Ease::Linear));
    sequence.Append(engine::Tweens::MoveLocalY(transform, y - offset, time).SetEase(engine::Ease::Linear));
    sequence.SetLoops(-1);
    return sequence;
}

} // namespace Corvane
