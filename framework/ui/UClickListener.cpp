/*
 * Handles clicks in one of two ways, chosen at each click by whether doubleCallback is set:
 * filtering by the gap, or counting pairs.
 */
#include "framework/ui/UClickListener.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/ListenerGet.h"

namespace Corvane {

UClickListener* UClickListener::Get(engine::SceneObject* pGo, int pData) {
    UClickListener* listener = GetOrAddListener<UClickListener>(pGo);
    if (listener != nullptr) {
        if (auto* graphic = pGo->GetComponent<engine::Graphic>()) {
            graphic->SetRaycastTarget(true);
        }
        listener->mData = pData;
    }
    return listener;
}

UClickListener* UClickListener::Get(const engine::Component* pComp, int pData) {
    return pComp != nullptr ? Get(&pComp->Object(), pData) : nullptr;
}

void UClickListener::OnPointerClick(const engine::PointerEventData& /*data*/) {
    const double now = GetEngine().GetClock().RealTime();
    const double gap = now - mLastClickTime;
    if (!doubleCallback) {
        // A dropped click leaves mLastClickTime alone, so clicks at 0, 0.2 and 0.4 s are accepted,
        // dropped and accepted.
        if (gap <= kGapime) {
            return;
        }
        mLastClickTime = now;
        if (clickCallback) {
            clickCallback(&Object(), mData);
        }
        if (callback) {
            callback();
        }
        return;
    }
    ++mClickCount;
    // A late second click counts as the first of a new pair: with clicks at 0, 0.5 and 0.6 s the
    // third one reports the double click.
    if (gap > kDuobleClickTime && mClickCount == 2) {
        mClickCount = 1;
    } else if (mClickCount > 1) {
        if (gap <= kDuobleClickTime) {
            doubleCallback(&Object(), mData);
        }
        // Starting again from 0 keeps a quick third click from reporting a second double click.
        mClickCount = 0;
    }
    mLastClickTime = now;
}

} // namespace Corvane
