/*
 * Switches a control's object and then runs the matching hook, on each call, even if the object
 * already had that state.
 */
#include "framework/ui/UControl.h"

#include "engine/core/SceneObject.h"

namespace Corvane {

void UControl::SetActive(bool pShow) {
    Object().SetActive(pShow);
    if (pShow) {
        OnShow();
    } else {
        OnHide();
    }
}

} // namespace Corvane
