/*
 * Runs a popup that pays for a watched advert, from opening to reward or close. Opening starts a
 * repeating check that swaps the advert button and the loading indicator until an advert is ready.
 * A tap locks the button through mCanClick and asks for the advert; the answer unlocks it and, on
 * success, leads to PlayVideoReceivedReward. Closing and paying both stop the check, but only
 * closing sends a close report.
 */
#include "game/ui/ADPop.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/sdk/AdType.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/table/EventConst.h"
#include "game/ui/UiBinding.h"

#include <utility>

using Corvane::AdErrorCode;
using Corvane::AdType;
using Corvane::CorvaneAd;

namespace {

// Gives null when the child or its Text is absent, so the caller's handle just stays empty.
engine::Text* TextAt(engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* object = root.FindChild(path);
    return object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
}

} // namespace

void ADPop::Awake() {
    EffTipsAnim::Awake();
    UiBinding::OnChildClick(Object(), "adBtn/Show/button", UiBinding::Call(*this, &ADPop::AdClick));
    ios_buy = Object().FindChild("ios_buy");
    if (ios_buy) {
        textChanagelottery = TextAt(*ios_buy, "btn_buyLottery/text_buyCoin");
        textChanageDollar = TextAt(*ios_buy, "btn_buyDollar/text_buyCoin");
        textChanagePaypal = TextAt(*ios_buy, "btn_buyPaypal/text_buyCoin");
        ios_buy->SetActive(false);
    }
}

void ADPop::PlayInAnim() {
    EffTipsAnim::PlayInAnim();
    // A fresh opening forgets a request whose answer never came, so the button cannot stay dead.
    mCanClick = true;
    // Drops a check left from an earlier opening before a new one starts under the same name.
    CancelRepeat(kCheckBtnState);
    Repeat(std::string(kCheckBtnState), 0.0, 1.0, [this] { CheckBtnState(); });
    CheckAd();
    OpenPanel();
}

// The base's "noThanks" tap calls this override too, so such a close is also reported and stops
// the check.
void ADPop::PlayOutAnim() {
    EffTipsAnim::PlayOutAnim();
    CancelRepeat(kCheckBtnState);
    Close();
}

void ADPop::ShowADBtn() {
    CheckAd();
}

void ADPop::AdClick() {
    if (!mCanClick) {
        return;
    }
    // Locked before the request goes out: an answer that came back during ShowVideo would
    // otherwise have its unlocking overwritten.
    mCanClick = false;
    if (onBtnClick.Count() > 0) {
        onBtnClick.Invoke("ADPop.AdClick");
    }
    // The answer may come after the popup is destroyed; the handle is then empty and the answer is
    // dropped.
    engine::Handle<ADPop> self(this);
    CorvaneAd::ShowVideo([self](AdErrorCode code) {
        if (self) {
            self->OnAdShowCallback(code);
        }
    });
    Play();
}

void ADPop::OnAdShowCallback(AdErrorCode pCode) {
    // Unlocked for every code, so the player can try again after a failed advert.
    mCanClick = true;
    if (pCode == AdErrorCode::None) {
        PlayVideoReceivedReward();
    }
}

void ADPop::BuySuccess() {
    EffTipsAnim::PlayOutAnim();
    CancelRepeat(kCheckBtnState);
}

void ADPop::PlayVideoReceivedReward() {
    // The base animation, not this class's PlayOutAnim: a paid-out advert is no close.
    EffTipsAnim::PlayOutAnim();
    Corvane::Share::StatisticSpeaker::Report(kRewardReceived, "", "success");
    CancelRepeat(kCheckBtnState);
}

void ADPop::CheckBtnState() {
    CheckAd();
    // Once the repeat stops, the button state stays as it is until ShowADBtn or the next opening
    // looks again.
    if (CorvaneAd::HasAd(AdType::Reward)) {
        CancelRepeat(kCheckBtnState);
    }
}

void ADPop::CheckAd() {
    // mCanClick is left alone here: this check repeats while an advert may be on screen, and re-arming
    // the button then would let a second tap ask for a second advert.
    const bool ready = CorvaneAd::HasAd(AdType::Reward);
    if (engine::SceneObject* show = showGo.Get(Object())) {
        show->SetActive(ready);
    }
    if (engine::SceneObject* loading = loadingGo.Get(Object())) {
        loading->SetActive(!ready);
    }
    // The repeating check comes through here too, so loading is requested again on each pass that
    // finds no advert.
    if (!ready) {
        CorvaneAd::LoadAll();
    }
}

void ADPop::OpenPanel() {
    ReportVideo(EventConst::Open);
}

void ADPop::Play() {
    ReportVideo(EventConst::Play);
}

void ADPop::Close() {
    ReportVideo(CorvaneAd::HasAd(AdType::Reward) ? EventConst::Close : EventConst::AbnormalClose);
}

void ADPop::GrantAfterDelay(std::function<void()> reward) {
    // The delay is read now; changing delayTime later does not move a reward already waiting.
    StartRoutine(DelayReward(delayTime, std::move(reward)));
}

void ADPop::ReportVideo(std::string_view suffix) const {
    // With videoType "boost_" and suffix "open" the event is "boost_open".
    Corvane::Share::StatisticSpeaker::Report(videoType + std::string(suffix), "", "success");
}

// Both parameters are taken by value because the routine outlives the caller's arguments. The
// reward must not be empty, since calling an empty std::function throws.
engine::Routine ADPop::DelayReward(float seconds, std::function<void()> reward) {
    co_await engine::Wait(seconds);
    reward();
}
