/*
 * Relays the engine's drag events to whichever call-backs have been set, handing over the pointer
 * data unchanged. Each handler tests its own call-back, so a user may set just the ones it needs.
 * Get reuses a listener already attached, so its users share one set of call-backs and a later
 * assignment replaces the earlier one.
 */
#include "framework/ui/UDragListener.h"

#include "framework/ui/ListenerGet.h"

namespace Corvane {

UDragListener* UDragListener::Get(engine::SceneObject* pGo) {
    return GetOrAddListener<UDragListener>(pGo);
}

UDragListener* UDragListener::Get(const engine::Component* pComp) {
    return GetOrAddListener<UDragListener>(pComp);
}

void UDragListener::OnBeginDrag(const engine::PointerEventData& data) {
    if (onBegine) {
        onBegine(data);
    }
}

void UDragListener::OnDrag(const engine::PointerEventData& data) {
    if (onDrag) {
        onDrag(data);
    }
}

void UDragListener::OnEndDrag(const engine::PointerEventData& data) {
    if (onEnd) {
        onEnd(data);
    }
}

void UDragListener::OnDrop(const engine::PointerEventData& data) {
    if (onDrop) {
        onDrop(data);
    }
}

} // namespace Corvane
