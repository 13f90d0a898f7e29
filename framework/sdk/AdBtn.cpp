/*
 * Drives a rewarded-advert button from two directions. Load events lead to CheckAd, which swaps
 * the two objects and asks for loads; a click leads through AdClick to ShowVideo, whose answer
 * reaches OnAdShowCallback and ends in CheckAd again. Callbacks that may outlive the button hold a
 * Handle and do nothing once it is gone.
 */
#include "framework/sdk/AdBtn.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "framework/core/UTimer.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/ui/UClickListener.h"

namespace Corvane::Kit {

void AdBtn::Awake() {
    mOnLoaded = ActionDo::EventCallback<AdType>::Bind<&AdBtn::OnAdLoaded>(this);
    CorvaneAd::onAdLoaded.Add(mOnLoaded);
    if (engine::SceneObject* go = showGo.Get(Object())) {
        engine::Handle<AdBtn> self(this);
        UClickListener::Get(go)->clickCallback = [self](engine::SceneObject*, int) {
            if (AdBtn* button = self.Get()) {
                button->AdClick();
            }
        };
    }
}

void AdBtn::OnDestroy() {
    CorvaneAd::onAdLoaded.Remove(mOnLoaded);
}

void AdBtn::OnAdLoaded(AdType /*pType*/) {
    CheckAd();
}

void AdBtn::CheckAd() {
    mCanClick = true;
    const bool has = CorvaneAd::HasAd(AdType::Reward);
    if (engine::SceneObject* go = showGo.Get(Object())) {
        go->SetActive(has);
    }
    if (engine::SceneObject* go = loadingGo.Get(Object())) {
        go->SetActive(!has);
    }
    if (!has) {
        CorvaneAd::LoadAll();
    }
}

void AdBtn::AdClick() {
    if (!mCanClick) {
        return;
    }
    // Cleared before ShowVideo, because an answer arriving inside that call sets it back to true;
    // clearing it afterwards would leave the button blocked.
    mCanClick = false;
    onBtnClick.Invoke("AdBtn.onBtnClick");
    engine::Handle<AdBtn> self(this);
    CorvaneAd::ShowVideo([self](AdErrorCode code) {
        if (AdBtn* button = self.Get()) {
            button->OnAdShowCallback(code);
        }
    });
}

void AdBtn::OnAdShowCallback(AdErrorCode pCode) {
    mCanClick = true;
    if (pCode == AdErrorCode::None) {
        if (onSuccessShowAd) {
            engine::Handle<AdBtn> self(this);
            // Five frames of delay plus one gap frame put the single call on the sixth frame. The
            // callback is tested again then, as it may have been emptied during the wait.
            UTimer::Action(
                [self] {
                    if (AdBtn* button = self.Get(); button != nullptr && button->onSuccessShowAd) {
                        button->onSuccessShowAd();
                    }
                },
                5, 1, 1);
        }
    } else if (onFailShowAd) {
        onFailShowAd();
    }
    // The advert just used is gone until the manager's reload answers: show the wait for it.
    CheckAd();
}

} // namespace Corvane::Kit
