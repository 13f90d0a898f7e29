/*
 * Tells a tap from a held press by counting Update calls rather than seconds, so its timing
 * follows the frame rate. Start takes the down and up call-backs of the UDownUpListener on the
 * same object; OnDown arms the two counters, Update runs them down, and OnUp reads what is left of
 * the delay to choose between onPress and onClick.
 */
#include "framework/ui/UPressListener.h"

#include "engine/core/SceneObject.h"
#include "framework/ui/UDownUpListener.h"

namespace Corvane {

UPressListener* UPressListener::Get(engine::SceneObject* pGo, int pGapFrame, int pDelayTime) {
    if (pGo == nullptr) {
        return nullptr;
    }
    if (auto* found = pGo->GetComponent<UPressListener>()) {
        return found;
    }
    auto* listener = pGo->AddComponent<UPressListener>();
    listener->mGapFrame = pGapFrame;
    listener->mDelayTime = pDelayTime;
    return listener;
}

void UPressListener::Start() {
    mData = 1;
    UDownUpListener* downUp = UDownUpListener::Get(&Object());
    downUp->onDown = Handler::Bind<&UPressListener::OnDown>(this);
    downUp->onUp = Handler::Bind<&UPressListener::OnUp>(this);
}

void UPressListener::OnDown(engine::SceneObject* /*pGo*/, int /*pData*/) {
    mIsDown = true;
    mExecFrame = 0;
    mDelayVal = mDelayTime;
}

void UPressListener::Update() {
    if (!mIsDown) {
        return;
    }
    --mDelayVal;
    if (mDelayVal >= 1) {
        return;
    }
    // With a delay of 30 and a gap of 10, the 30th Update of a hold fires first; mExecFrame
    // becomes 10 and drops to 9 in the same frame, so the next call falls on the 40th.
    if (mExecFrame <= 0) {
        if (onPress) {
            onPress(&Object(), mData);
        }
        mExecFrame = mGapFrame;
    }
    --mExecFrame;
}

void UPressListener::OnUp(engine::SceneObject* /*pGo*/, int /*pData*/) {
    if (!mIsDown) {
        return;
    }
    // Cleared before the call-backs, so a pause or destroy after the release does not end the same
    // press twice.
    mIsDown = false;
    if (mDelayVal < 1) {
        if (onPress) {
            onPress(&Object(), mData);
        }
    } else if (onClick) {
        onClick(&Object(), mData);
    }
}

void UPressListener::OnApplicationPause(bool paused) {
    if (paused) {
        OnUp(&Object(), mData);
    }
}

void UPressListener::OnDestroy() {
    OnUp(&Object(), mData);
    if (auto* downUp = GetComponent<UDownUpListener>()) {
        downUp->onDown = nullptr;
        downUp->onUp = nullptr;
    }
}

} // namespace Corvane
