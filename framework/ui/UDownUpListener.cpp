/*
 * Attaches press and release listeners to scene objects and passes pointer events on to the
 * call-backs set on them, together with the object and a caller's number. Both Get overloads end
 * in the same lookup, which reuses a listener already on the object, so a second Get overwrites
 * its number but leaves its call-backs alone. The first class filters presses by real time, while
 * the second passes each one on.
 */
#include "framework/ui/UDownUpListener.h"

#include "engine/core/Engine.h"
#include "framework/ui/ListenerGet.h"

namespace Corvane {

UDownUpListener* UDownUpListener::Get(engine::SceneObject* pGo, int pData) {
    UDownUpListener* listener = GetOrAddListener<UDownUpListener>(pGo);
    if (listener != nullptr) {
        listener->data = pData;
    }
    return listener;
}

UDownUpListener* UDownUpListener::Get(const engine::Component* pComp, int pData) {
    return pComp != nullptr ? Get(&pComp->Object(), pData) : nullptr;
}

void UDownUpListener::OnPointerDown(const engine::PointerEventData& /*pointer*/) {
    const double now = GetEngine().GetClock().RealTime();
    // The gap is measured from the last accepted press: with presses at 0.0, 0.2 and 0.4 seconds
    // the second is dropped and the third passes. The initial minus infinity lets the first press
    // through.
    if (now - mLastClickTime <= kGapTime) {
        return;
    }
    mLastClickTime = now;
    if (onDown) {
        onDown(&Object(), data);
    }
}

// Not tied to the press guard, so onUp can arrive without a matching onDown.
void UDownUpListener::OnPointerUp(const engine::PointerEventData& /*pointer*/) {
    if (onUp) {
        onUp(&Object(), data);
    }
}

void UDownUpListener::OnDestroy() {
    onDown = nullptr;
    onUp = nullptr;
}

UDownUp2Listener* UDownUp2Listener::Get(engine::SceneObject* pGo, int pData) {
    UDownUp2Listener* listener = GetOrAddListener<UDownUp2Listener>(pGo);
    if (listener != nullptr) {
        listener->data = pData;
    }
    return listener;
}

UDownUp2Listener* UDownUp2Listener::Get(const engine::Component* pComp, int pData) {
    return pComp != nullptr ? Get(&pComp->Object(), pData) : nullptr;
}

void UDownUp2Listener::OnPointerDown(const engine::PointerEventData& /*pointer*/) {
    if (onDown) {
        onDown(&Object(), data);
    }
}

void UDownUp2Listener::OnPointerUp(const engine::PointerEventData& /*pointer*/) {
    if (onUp) {
        onUp(&Object(), data);
    }
}

void UDownUp2Listener::OnDestroy() {
    onDown = nullptr;
    onUp = nullptr;
}

} // namespace Corvane
