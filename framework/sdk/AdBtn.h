#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "framework/core/ActionDo.h"
#include "framework/sdk/AdErrorCode.h"
#include "framework/sdk/AdType.h"
#include "framework/sdk/SdkEvent.h"

#include <functional>

namespace Corvane::Kit {

/// A ready-made rewarded-advert button: shows showGo while a rewarded advert is ready and loadingGo
/// (asking for loads) while none is; a click on showGo shows the advert and ends in onSuccessShowAd (on
/// the sixth frame after a watched advert) or onFailShowAd. Main thread only.
class AdBtn : public engine::ComponentOf<AdBtn> {
public:
    /// Listens to loaded adverts and to clicks on showGo.
    void Awake() override;
    /// Shows the state of the adverts on the first frame.
    void Start() override { CheckAd(); }
    /// Stops listening to loaded adverts.
    void OnDestroy() override;

    /// Shows showGo or loadingGo by whether a rewarded advert is ready, asking for loads when none is.
    void CheckAd();
    /// The click on showGo: shows the advert, once at a time.
    void AdClick();
    /// Whether a click would show an advert now.
    bool CanClick() const { return mCanClick; }

    engine::ObjectRef<engine::SceneObject> showGo;
    engine::ObjectRef<engine::SceneObject> loadingGo;
    std::function<void()> onSuccessShowAd;
    std::function<void()> onFailShowAd;
    SdkEvent<> onBtnClick;

private:
    void OnAdLoaded(AdType pType);
    void OnAdShowCallback(AdErrorCode pCode);

    bool mCanClick = true;
    ActionDo::EventCallback<AdType> mOnLoaded;
};

} // namespace Corvane::Kit
