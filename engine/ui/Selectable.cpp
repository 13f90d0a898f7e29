/*
 * Decides whether a control may react, asking the canvas groups only after its own switch and
 * active state pass.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return mInteractable && IsActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(Object());
}

} // namespace engine
