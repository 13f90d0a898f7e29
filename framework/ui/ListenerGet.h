#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Corvane {

/// The listener of type T on the object, attached when it has none; nullptr for no object.
template <typename T> T* GetOrAddListener(engine::SceneObject* pGo) {
    if (pGo == nullptr) {
        return nullptr;
    }
    if (T* found = pGo->GetComponent<T>()) {
        return found;
    }
    return pGo->AddComponent<T>();
}

/// The same for the object of a component.
template <typename T> T* GetOrAddListener(const engine::Component* pComp) {
    return pComp != nullptr ? GetOrAddListener<T>(&pComp->Object()) : nullptr;
}

} // namespace Corvane
