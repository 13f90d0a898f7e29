/*
 * Plays a popup's opening and closing as sets of overlapping tweens and runs the stored call-backs
 * when the fades end. Both directions first kill the popup's running tweens, so the latest request
 * wins. Opening also starts a routine that waits and then reveals "noThanks"; ifFadeInOver blocks
 * its taps until then. A tap that gets through closes the popup by the virtual PlayOutAnim, offers
 * an interstitial and counts the close. Tweens hold handles instead of pointers, because the
 * popup, its group or the backdrop may be destroyed while they run.
 */
#include "game/ui/EffTipsAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/AudioManager.h"
#include "game/ui/UiBinding.h"

#include <vector>

namespace {

using engine::Handle;

/// The texts of `object` and everything below it: the label of a "noThanks" button.
void CollectTexts(engine::SceneObject& object, std::vector<engine::Text*>& texts) {
    for (engine::Text* text : object.GetComponents<engine::Text>()) {
        texts.push_back(text);
    }
    // Goes down through all levels, so a label nested deep in the button fades as well.
    for (const auto& child : object.Children()) {
        CollectTexts(*child, texts);
    }
}

void ReportSuccess(std::string_view event) {
    Corvane::Share::StatisticSpeaker::Report(event, "", "success");
}

} // namespace

void EffTipsAnim::Awake() {
    mGroup = GetComponent<engine::CanvasGroup>();
    if (!mGroup) {
        // The fades need a group; a popup laid out without one still opens and closes.
        mGroup = Object().AddComponent<engine::CanvasGroup>();
    }
    mRt = GetComponent<engine::RectTransform>();
    if (mRt) {
        mPivot = mRt->Pivot();
    }
    engine::SceneObject* button = Object().FindChild("noThanks");
    noThanks = button;
    if (button == nullptr) {
        return;
    }
    // Hides the label from the start, before the popup is first opened.
    SetNoThanksAlpha(0.0f);
    UiBinding::OnClick(button, "popup \"" + Object().Name() + "\"", "noThanks",
                       UiBinding::Call(*this, &EffTipsAnim::OnNoThanksClick));
}

void EffTipsAnim::Start() {
    // Until this has run, or when the parent has no Image, mImg is empty and both animations leave
    // out the backdrop.
    if (engine::SceneObject* parent = Object().Parent()) {
        mImg = parent->GetComponent<engine::Image>();
    }
}

void EffTipsAnim::Init(std::function<void()> pInCall, std::function<void()> pOutCall) {
    mInCallback = std::move(pInCall);
    mOutCallback = std::move(pOutCall);
}

void EffTipsAnim::PlayInAnim() {
    engine::SceneObject& popup = Object();
    engine::Transform& transform = popup.GetTransform();
    // A popup reopened while it closes would otherwise end the out-animation at scale 0 after opening.
    engine::Tweens::KillAll(popup);
    ifFadeInOver = true;
    SetNoThanksAlpha(0.0f);

    if (mGroup) {
        mGroup->SetAlpha(0.2f);
    }
    transform.SetLocalScale(engine::Vector3(0.4f, 0.4f, 0.4f));
    // The delays chain the three steps: 0.4 to 1.15 by 0.2 s, to 0.97 by 0.4 s, and to 1 by 0.6 s.
    engine::Tweens::Scale(transform, 1.15f, 0.2f);
    engine::Tweens::Scale(transform, 0.97f, 0.2f).SetDelay(0.2f);
    engine::Tweens::Scale(transform, 1.0f, 0.2f).SetDelay(0.4f);

    if (mImg) {
        mImg->SetAlpha(0.5f);
        // The dim backdrop keeps taps off the table only while its popup is open.
        mImg->SetRaycastTarget(true);
    }

    Handle<EffTipsAnim> self(this);
    Handle<engine::CanvasGroup> group = mGroup;
    // The fade starts from the 0.2 set above and lasts 0.2 s, so the in-call-back runs while the
    // scale is still settling, about 0.4 s before it comes to rest.
    engine::Tweens::To([group] { return group ? group->Alpha() : 1.0f; },
                       [group](float a) {
                           if (group) {
                               group->SetAlpha(a);
                           }
                       },
                       1.0f, 0.2f)
        .SetTarget(popup)
        .OnComplete([self] {
            if (EffTipsAnim* p = self.Get()) {
                p->OnInComplete();
            }
        });

    // A wait left from an earlier opening would clear ifFadeInOver too soon and let an early tap
    // close the popup.
    StopRoutine(mNoThanksRoutine);
    mNoThanksRoutine = StartRoutine(ShowNoThanks());
    PlayClick();
}

void EffTipsAnim::PlayOutAnim() {
    engine::SceneObject& popup = Object();
    engine::Transform& transform = popup.GetTransform();
    ifFadeInOver = false;
    // Without this, a popup closed during the wait would still reveal its "noThanks" label
    // afterwards.
    StopRoutine(mNoThanksRoutine);
    mNoThanksRoutine = {};
    engine::Tweens::KillAll(popup);

    // A popup closed in the middle of its opening jumps to full size first, so the closing always
    // looks the same.
    transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    // Grows to 1.15 by 0.1 s, then shrinks to 0 by 0.3 s.
    engine::Tweens::Scale(transform, 1.15f, 0.1f);
    engine::Tweens::Scale(transform, 0.0f, 0.2f).SetDelay(0.1f);

    if (mImg) {
        Handle<engine::Image> backdrop = mImg;
        // The backdrop goes on catching taps until its fade ends at 0.3 s. The tween is targeted
        // at the popup so that KillAll in a reopening finds it; otherwise its completion could let
        // taps through under an open popup.
        engine::Tweens::To([backdrop] { return backdrop ? backdrop->GetColor().a : 0.0f; },
                           [backdrop](float a) {
                               if (backdrop) {
                                   backdrop->SetAlpha(a);
                               }
                           },
                           0.0f, 0.2f)
            .SetDelay(0.1f)
            .SetTarget(popup)
            .OnComplete([backdrop] {
                if (backdrop) {
                    backdrop->SetRaycastTarget(false);
                }
            });
    }

    Handle<EffTipsAnim> self(this);
    Handle<engine::CanvasGroup> group = mGroup;
    // Ends at 0.3 s together with the shrinking, so the out-call-back runs when the popup is no
    // longer visible.
    engine::Tweens::To([group] { return group ? group->Alpha() : 0.0f; },
                       [group](float a) {
                           if (group) {
                               group->SetAlpha(a);
                           }
                       },
                       0.0f, 0.2f)
        .SetDelay(0.1f)
        .SetTarget(popup)
        .OnComplete([self] {
            if (EffTipsAnim* p = self.Get()) {
                p->OnOutComplete();
            }
        });
    PlayClick();
}

void EffTipsAnim::OnInComplete() {
    // Calling an empty std::function throws, so an unset call-back has to be skipped.
    if (mInCallback) {
        mInCallback();
    }
}

void EffTipsAnim::OnOutComplete() {
    if (mOutCallback) {
        mOutCallback();
    }
}

void EffTipsAnim::PlayClick() {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Play("click", false);
    }
}

void EffTipsAnim::OnNoThanksClick() {
    if (ifFadeInOver) {
        return;
    }
    PlayOutAnim();
    OfferInterstitial();
    // Raised after the offer, so code reading the counter during the offer sees it without this
    // close.
    ++GameData::noThanksTime;
}

engine::Routine EffTipsAnim::ShowNoThanks() {
    co_await engine::Wait(dealyShowNoThanks);
    if (engine::SceneObject* button = noThanks.Get()) {
        Handle<EffTipsAnim> self(this);
        // The fade starts from the stored alpha, because the label may consist of several texts
        // with no single value to read.
        engine::Tweens::To([self] { return self ? self->mNoThanksAlpha : 1.0f; },
                           [self](float a) {
                               if (EffTipsAnim* p = self.Get()) {
                                   p->SetNoThanksAlpha(a);
                               }
                           },
                           1.0f, 1.0f)
            .SetTarget(*button);
    }
    // Taps count from the moment the fade begins: with the default delay that is 1.5 s after
    // opening, while the label is fully visible only at 2.5 s. A popup without the button gets
    // here too.
    ifFadeInOver = false;
}

void EffTipsAnim::SetNoThanksAlpha(float alpha) {
    mNoThanksAlpha = alpha;
    engine::SceneObject* button = noThanks.Get();
    if (button == nullptr) {
        return;
    }
    // The texts are gathered anew on each call, so those added or removed since the last one are
    // handled correctly.
    std::vector<engine::Text*> texts;
    CollectTexts(*button, texts);
    for (engine::Text* text : texts) {
        text->SetAlpha(alpha);
    }
}

void EffTipsAnim::OfferInterstitial() {
    // The remote rule is asked first: when it says no, "insert_not_play" is reported whether or
    // not an advert is loaded.
    if (!ConfigData::Instance().GetPlayFull()) {
        ReportSuccess("insert_not_play");
    } else if (!Corvane::CorvaneAd::HasFull()) {
        ReportSuccess("insert_not_loaded");
    } else {
        // The report waits for the advert's answer, and the lambda captures nothing, so it does
        // not depend on the popup still existing.
        Corvane::CorvaneAd::ShowFull([](Corvane::AdErrorCode) { ReportSuccess("insert_play"); });
    }
}
