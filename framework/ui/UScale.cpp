/*
 * Writes fixed local scales on all three axes, so a release leaves the object at 1 whatever scale
 * it had before.
 */
#include "framework/ui/UScale.h"

#include "engine/core/Transform.h"

namespace Corvane {

void UScale::OnPointerDown(const engine::PointerEventData& /*data*/) {
    GetTransform().SetLocalScale({kPressedScale, kPressedScale, kPressedScale});
}

void UScale::OnPointerUp(const engine::PointerEventData& /*data*/) {
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

} // namespace Corvane
