/*
 * Registers the canvas with the event system for as long as it is enabled, which lets its tree be
 * hit-tested.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
    RectTransform::Of(Object());
}

void Canvas::OnEnable() {
    GetEngine().Service<EventSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // FindService may return null, so disabling also works when no event system exists.
    if (EventSystem* events = GetEngine().FindService<EventSystem>()) {
        events->RemoveCanvas(*this);
    }
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace engine
