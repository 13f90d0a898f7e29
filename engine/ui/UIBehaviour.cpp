/*
 * Ties a widget to its object's rectangle: waking makes sure it exists, and the canvas lookup goes
 * through it.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIBehaviour::Awake() {
    RectTransform::Of(Object());
}

RectTransform& UIBehaviour::GetRectTransform() const {
    return RectTransform::Of(Object());
}

Canvas* UIBehaviour::RootCanvas() const {
    return GetRectTransform().RootCanvas();
}

} // namespace engine
