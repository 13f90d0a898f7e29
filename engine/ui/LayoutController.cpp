/*
 * Enrols a controller with the engine's LayoutSystem when enabled and withdraws it when disabled,
 * provided the system exists by then.
 */
#include "engine/ui/LayoutController.h"

#include "engine/core/Engine.h"
#include "engine/ui/LayoutSystem.h"

namespace engine {

void LayoutController::OnEnable() {
    GetEngine().Service<LayoutSystem>().Add(*this);
}

void LayoutController::OnDisable() {
    if (LayoutSystem* layout = GetEngine().FindService<LayoutSystem>()) {
        layout->Remove(*this);
    }
}

} // namespace engine
