#pragma once

#include "engine/base/Handle.h"
#include "engine/core/ObjectRef.h"
#include "framework/sdk/AdErrorCode.h"
#include "framework/sdk/SdkEvent.h"
#include "game/ui/EffTipsAnim.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

/// The base of the popups that pay a prize for a rewarded video advert. While it is open it shows its
/// advert button (showGo) when an advert is ready and a loading indicator (loadingGo) otherwise, looking
/// again every second; a tap on the button asks the ad manager for the advert, and only an answer of
/// AdErrorCode::None closes the popup and pays. Every step is reported as a statistic named by the
/// popup's prefix (videoType) followed by "open", "play", "close" or "abnormalClose". The purchase panel
/// "ios_buy" stays hidden: no prize can be bought in this game.
class ADPop : public engine::ComponentOf<ADPop, EffTipsAnim> {
public:
    /// Repeating-call name of the once-a-second advert check.
    static constexpr std::string_view kCheckBtnState = "CheckBtnState";
    /// Seconds between a reward and its effect unless a popup says otherwise.
    static constexpr float kDefaultDelayTime = 1.0f;
    /// Reported when an advert has paid out.
    static constexpr const char* kRewardReceived = "rewarded_video_received_reward";

    /// The popup's creation step, then binds "adBtn/Show/button" and hides the purchase panel.
    void Awake() override;
    /// Opens the popup, checks for an advert (again every second until one is ready) and reports "open".
    void PlayInAnim() override;
    /// Closes the popup without a reward ("noThanks") and reports "close" or "abnormalClose".
    void PlayOutAnim() override;

    /// Looks again whether a rewarded advert is ready (same as CheckAd).
    void ShowADBtn();
    /// The advert button: asks for the rewarded advert once until its answer arrives and reports "play".
    void AdClick();
    /// The advert's answer: None pays the prize, any other code leaves the popup open with nothing paid.
    void OnAdShowCallback(Corvane::AdErrorCode pCode);
    /// The prize was bought; not reached in this game (the purchase panel stays hidden).
    virtual void BuySuccess();
    /// The advert paid out: closes the popup without a close report, reports the reward and stops the
    /// advert check. Overrides call this first, then pay their prize.
    virtual void PlayVideoReceivedReward();
    /// The once-a-second check: CheckAd, and stops repeating once an advert is ready.
    void CheckBtnState();
    /// Re-enables the button, shows showGo or loadingGo as an advert is ready or not, and asks for all
    /// advert kinds to load when none is.
    void CheckAd();
    /// Reports videoType + "open".
    void OpenPanel();
    /// Reports videoType + "play".
    void Play();
    /// Reports videoType + "close" when an advert is ready now, else videoType + "abnormalClose".
    void Close();

    /// Declared for listeners of a shown advert; nothing in this game raises it.
    std::function<void()> onSuccessShowAd;
    /// Raised when the advert button is tapped, before the advert is asked for.
    Corvane::SdkEvent<> onBtnClick;
    /// The advert button group, shown while an advert is ready; set in the scene.
    engine::ObjectRef<engine::SceneObject> showGo;
    /// The loading indicator shown instead while none is; set in the scene.
    engine::ObjectRef<engine::SceneObject> loadingGo;
    /// Seconds between the reward and its effect.
    float delayTime = kDefaultDelayTime;
    /// The statistics prefix of this popup ("boost_", ...).
    std::string videoType;
    /// False between an advert-button tap and the advert's answer.
    bool mCanClick = true;
    /// The purchase panel "ios_buy", kept hidden.
    engine::Handle<engine::SceneObject> ios_buy;
    engine::Handle<engine::Text> textChanagelottery;
    engine::Handle<engine::Text> textChanageDollar;
    engine::Handle<engine::Text> textChanagePaypal;

protected:
    /// Runs `reward` once delayTime seconds have passed (the popup's out-animation plays meanwhile).
    void GrantAfterDelay(std::function<void()> reward);
    /// Reports `videoType` followed by `suffix` (trigger "", result "success", no extra parameters).
    void ReportVideo(std::string_view suffix) const;

private:
    engine::Routine DelayReward(float seconds, std::function<void()> reward);
};
