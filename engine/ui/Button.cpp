/*
 * Passes a click on to subscribers only while the control is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) {
        mOnClick.Invoke();
    }
}

} // namespace engine
